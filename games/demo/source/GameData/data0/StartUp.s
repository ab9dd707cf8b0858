// Nax デモ: the start-up script.
// "@@reset" runs after every return to the title; "@@top" once when the game starts.
@@reset
\jmp,@@play

@@top
// The player's inputs: the left button clicks where the mouse is, Enter (held: repeating)
// clicks without a position.
\scp,skey
\a,$10001,"click"
\a,$2000D,"keyclick"
// A start locks every system function; the demo frees them, and Escape asks whether to end.
\a,27,"exit"
\scp,sys
\lk,0
\svar,int,clicks
\gvar,int,page
// A later run goes on where the last one saved.
\scp,dat
\g,"Demo.svd"
\if,ResultInt==1
\l,"Demo.svd"
\fi
@@play
\clk
\cal,clicks=clicks+1
\cal,page=page+1
// Each click is saved, so the game resumes after it.
\scp,dat
\s,"Demo.svd"
\jmp,@@play
