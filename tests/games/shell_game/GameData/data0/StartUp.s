// The shell's cases: resets from the close box, dropped scripts, and how far time moves
// after a stall (a stalled frame counts at most 5000 ms).
@@reset
\cal,resets=resets+1
\jmp,@@idle

@@top
\svar,int,resets,drops,ticks
\time,5000
\cal,ticks=1
\time,12000
\cal,ticks=2
@@idle
\wait,1000
\jmp,@@idle
