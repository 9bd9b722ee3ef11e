%SIMULACE G71 *
; Ukázkový program pro simulaci Heidenhain 407 ISO
; polotovar 120 x 80 x 20 mm
N10 G30 G17 X+0 Y+0 Z-20 *
N20 G31 G90 X+120 Y+80 Z+0 *
; nástroj 1: obrys se zaoblenými rohy
N30 G17 T1 S2500 *
N40 G00 G40 G90 Z+50 *
N50 X-10 Y-10 *
N60 Z+2 *
N70 G01 Z-5 F150 *
N80 G41 X+10 Y+20 F400 *
N90 Y+60 *
N100 G02 X+20 Y+70 I+20 J+60 *
N110 G01 X+100 *
N120 G02 X+110 Y+60 I+100 J+60 *
N130 G01 Y+20 *
N140 G02 X+100 Y+10 I+100 J+20 *
N150 G01 X+20 *
N155 G02 X+10 Y+20 I+20 J+20 *
N160 G40 G00 Z+50 *
; nástroj 2: čtyři otvory na roztečné kružnici
N170 G17 T2 S1800 *
N180 Q1 = 4              ; počet otvorů
N190 Q2 = 360 / Q1       ; úhlová rozteč
N200 Q3 = 45             ; úhel prvního otvoru
N210 G98 L1 *
N220 G83 P01 +2 P02 -12 P05 +120 *
N230 G01 G11 I+60 J+40 R+25 H+Q3 Z+2 F500 *
N240 G79 *
N250 Q3 = Q3 + Q2      ; další otvor
N260 D12 P01 +Q3 P02 +400 P03 +1 *
N270 G80 G00 Z+50 *
; nástroj 3: kruhová kapsa v podprogramu
N280 G17 T3 S4000 *
N290 G00 X+60 Y+40 Z+5 *
N300 L2,0 *
N310 G00 Z+50 *
N320 M30 *
N330 G98 L2 *
N340 G01 Z-3 F200 *
N350 X+70 *
N360 G03 X+50 Y+40 I+60 J+40 *
N370 G03 X+70 Y+40 I+60 J+40 *
N380 G00 X+60 Y+40 Z+5 *
N390 G98 L0 *
N99999 %SIMULACE G71 *
