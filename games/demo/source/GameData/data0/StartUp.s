// Nax デモ: the start-up script.
// "@@reset" runs after every return to the title; "@@top" once when the game starts.
@@reset
\go,"@@top"

@@top
\wait,1000
\go,"@@top"
