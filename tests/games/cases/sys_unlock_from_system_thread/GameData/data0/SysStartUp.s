@@unlock
\srct,1
\scp,sys
\lk,0
\srct,0
\cal,unlocked=1
\thrd,0
\wait,1000

@@menu
\cal,opened=opened+1
\cal,seen=unlocked
@@stay
\wait,1000
\jmp,@@stay
