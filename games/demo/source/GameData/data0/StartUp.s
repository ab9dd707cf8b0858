// Nax デモ: an evening at the harbour. A background fades in, Aoi appears, speaks a line
// with her voice over looping music, and asks a question the player answers with one of
// two buttons. The game is saved at the question, so a later run starts there.
// "@@reset" runs after every return to the title; "@@top" once when the game starts.
@@reset
\jmp,@@scene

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
\svar,int,runs
\cal,runs=runs+1
\gvar,str,answer
\gvar,int,answered
\gvar,eff,screen
\gvar,img,harbour,aoi,frame
\gvar,msg,window
\gvar,btn,walk,stay
\gvar,snd,music
// A later run goes on at the question the last one saved.
\scp,dat
\g,"Demo.svd"
\if,ResultInt==1
\l,"Demo.svd"
\fi

@@scene
\cal,answer=""
// From black, the harbour fades in over a second.
\scp,screen
\bg,$000000
\c
\scp,harbour
\l,"bg\harbour.jpg"
\p,0,0,0,0
\e
\scp,screen
\fdi,0,1000
\scp,music
\l,"bgm\theme.ogg"
\v,200,0
\p,1
\wait,1000
// Aoi steps in.
\scp,aoi
\l,"chara\aoi.png"
\p,270,110,10,0
\a,0,0
\e
\a,255,500
\wait,500
// The window: a frame picture, and the text typed over it.
\scp,frame
\l,"ui\window.png"
\p,20,420,100,0
\e
\scp,window
\p,20,420,110,0
\ts,32,20,728,150
\e
\ac,"葵"
\wf,"voice\aoi_001.ogg"
\t,{[s,28,28]【葵】[n]「雨が上がったら、[rb,港,みなと]まで歩こう。」}
\msg
\lg
\clk
\cc
\t,{[s,28,28]【葵】[n]……ねえ、どうする？}
\msg
\lg
// The question: two buttons over the harbour.
\scp,walk,stay
\l,"ui\choice.b"
\ss,0,0,320,48
\ts,24,10,304,44
\t,{[s,24,24]}
\e
\scp,walk
\p,240,170,200,0
\ui,1
\t,港まで歩く
\scp,stay
\p,240,240,200,0
\ui,2
\t,ここで海を見る
@@question
\scp,dat
\s,"Demo.svd"
// Everything is still from here until the pointer moves: a window test waits for this line.
\dout,"question ready"
\btn,0
\cal,answered=ResultBtnInt[0]
\dout,"answered"
\scp,walk,stay
\d
\scp,window
\cc
\if,answered==1
\cal,answer="walk"
\t,{[s,28,28]【葵】[n]「うん、行こう。潮の匂いがするね。」}
\else
\cal,answer="stay"
\t,{[s,28,28]【葵】[n]「そうだね。ここから見る海も好き。」}
\fi
\msg
\lg
\clk
// The scene is over: the next run starts from the beginning.
\scp,dat
\d,"Demo.svd"
\scp,window
\cc
\d
\scp,aoi,frame
\d
\scp,music
\s,0
\jmp,@@scene
