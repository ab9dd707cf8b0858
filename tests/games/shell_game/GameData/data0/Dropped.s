// Started at its top when the file is dropped on the window.
@@TOP
\cal,drops=drops+1
\jmp,@@idle,"StartUp.s"
