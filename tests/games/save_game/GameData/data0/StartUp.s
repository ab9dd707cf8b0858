// Saves one slot every frame with a counter that only grows, after loading that slot when
// it is there: a run killed in the middle of a save must leave a slot that loads, a counter
// that never goes back and system data that reads ("runs" counts the starts).
@@reset
@@top
\gvar,int,counter
\svar,int,runs
\cal,runs=runs+1
\scp,dat
\g,"slot.svd"
\if,ResultInt==1
\l,"slot.svd"
\fi
@@loop
\cal,counter=counter+1
\s,"slot.svd"
\wait,1
\jmp,@@loop
