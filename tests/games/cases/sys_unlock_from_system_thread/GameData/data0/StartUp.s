// Escape opens a menu of the game's own, F1 a system script that unlocks the game's system
// functions through the redirection. A reset locks them, so Escape does nothing before F1;
// the game frees its custom actions itself.
@@reset
@@top
\svar,int,opened,seen,unlocked
\scp,skey
\a,27,"menu","@@menu"
\a,112,"custom","@@unlock",1
\scp,sys
\lkc,0
@@idle
\wait,1000
\jmp,@@idle
