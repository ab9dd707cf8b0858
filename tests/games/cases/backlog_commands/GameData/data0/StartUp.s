// The backlog's records from scripts: arguments evaluated or taken as written, a trailing
// "[n]" dropped, an empty text adding nothing, ages from the newest.
@@reset
@@top
\svar,int,count,volume,gain,outside
\svar,str,name,text,voice,written
\scp,log
\o,"A"+"ki","こんにちは[n]","v01.ogg",200,3
\o,"nobody","","v02.ogg",1,1
\t,"A"+"ki",literal,v03
\?c
\cal,count=ResultInt
\?o,1
\cal,name=ResultStr[0]
\cal,text=ResultStr[1]
\cal,voice=ResultStr[2]
\cal,volume=ResultInt[0]
\cal,gain=ResultInt[1]
\?o,0
\cal,written=ResultStr[0]
\?o,2
\cal,outside=ResultInt[0]
