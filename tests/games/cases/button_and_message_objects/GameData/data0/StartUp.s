// Two buttons over one another, a message window under them and an image.
@@reset
@@top
// Clicks reach scripts through a binding: the left button released clicks.
\scp,skey
\a,$10001,"click"
\svar,str,clicked,marked,name
\svar,int,value,typed
\var,btn,a
\var,btn,b
\var,msg,m
\var,img,g
\scp,g
\fr,0,0,60,30,$FF00FF00
\p,200,300,0,0
\e
\scp,a,b
\fr,0,0,100,40,$FF0000FF
\ss,0,0,100,40
\e
\scp,a
\us,"first"
\scp,b
\ui,7,8,9,10
\us,"second"
\scp,m
\ts,0,100,400,140
\e
\t,こんにちは
\msg
\?mc
\cal,typed=ResultInt+1
// Typing is done and nothing moves from here until a click: a window test's marker.
\dout,"buttons ready"
\btn,0
\cal,clicked=ResultBtnStr[0]
\cal,value=ResultBtnInt[3]
\scp,inp
\gbc
\cal,marked=ResultStr[0]
\gbc
\cal,name=ResultStr[0]
\wait,-1
