// Every scene family once through the game: a movie that cannot play, the background
// colour and the camera.
@@reset
@@top
\svar,int,shown,after,background,cameraX,cameraY
\scp,show
\l,"op.mpg"
\pp,10,20
\p
\?pp
\cal,shown=ResultInt[0]
\cal,after=1
\scp,eff
\bg,$123456
\?bg
\cal,background=ResultInt
\scp,cam
\p,30,40,0
\wait,50
\?p
\cal,cameraX=ResultInt[0]
\cal,cameraY=ResultInt[1]
\wait,100000
