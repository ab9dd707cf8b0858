// Asks to exit; the answer yes ends the run before the wait is over.
@@reset
@@top
\svar,int,asked,after
\cal,asked=1
\scp,sys

\ee
\time,2000
\cal,after=1
@@idle
\wait,1000
\jmp,@@idle
