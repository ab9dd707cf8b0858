// Which capture names a script finds.
@@reset
@@top
\svar,int,withOverlays,withoutOverlays,limited,systemThread,otherNumber,otherExtension
\fexs,"$$$gamethreadimage,0.bmp"
\cal,withOverlays=ResultInt
\fexs,"$$$GameThreadImage,1.bmp"
\cal,withoutOverlays=ResultInt
\fexs,"$$$gamethreadimagez,999.bmp"
\cal,limited=ResultInt
\fexs,"$$$systemthreadimage,0.bmp"
\cal,systemThread=ResultInt
\fexs,"$$$gamethreadimage,2.bmp"
\cal,otherNumber=ResultInt
\fexs,"$$$gamethreadimage,0.png"
\cal,otherExtension=ResultInt
@@halt
\jmp,@@halt
