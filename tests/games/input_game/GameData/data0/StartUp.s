// Clicks reach scripts only through the bindings: the left button released clicks.
// The first wait ends on a click and keeps the time it had left; later clicks are counted.
@@reset
@@top
\scp,skey
\a,$10001,"click"
\svar,int,remaining,clicks
\clk,1000
\cal,remaining=ResultClkInt
@@count
\clk
\cal,clicks=clicks+1
\jmp,@@count
