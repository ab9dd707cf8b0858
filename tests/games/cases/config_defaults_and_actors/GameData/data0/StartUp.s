// The game's defaults come from its Config.txt; actors are found through the voice list.
@@reset
@@top
\svar,int,bgm,defaultBgm,fps,actor
\scp,cfg
\vb,300
\?vb
\cal,bgm=ResultInt
\dvb
\cal,defaultBgm=ResultInt
\fps,5
\?fps
\cal,fps=ResultInt
\cvv,"aki",42
\?cvv,"BOB"
\cal,actor=ResultInt
\?cvv,"Carol"
