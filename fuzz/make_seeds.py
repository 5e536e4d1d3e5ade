#!/usr/bin/env python3
"""Writes the starting inputs of fuzz/corpus/<target>/: small files in each
layout the program reads, as users have them (CP932, CR LF). Run it again
after changing one; the fuzzer keeps what it finds in its own folder."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, text, prefix=b"", encoding="cp932"):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    data = text if isinstance(text, bytes) else text.replace("\n", "\r\n").encode(encoding)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(prefix + data)


CSE, AQT = b"\x00", b"\x01"        # first byte: extension, table of 100 rows
SMALL_CSE = bytes([(5 << 1) | 0])  # table of 6 rows
SMALL_AQT = bytes([(5 << 1) | 1])

cst002 = '''"CST002","○○地区地盤調査"
"No.1 (GL=12.30m)","2024/5/1","10:30","山田　太郎"
5,6,0,.066,0.5
-1.5,0,"晴れ",1,1,1
"1.20",""
"0.02","2.71","-6","rese","rve"
"一行目、コンマ入り
二行目"
0,0,-1.5
1,1.2,-2.1
2,1.1,-2.4
5,1,-2.6
10,.95,-2.7
20,9.5E-01,-2.75
30,0.9,-2.75
'''
put("testfile", "cst002-basic", cst002, CSE)
put("testfile", "cst002-small-table", cst002, SMALL_CSE)
put("testfile", "cst002-injection", cst002.replace("5,6,0,.066", "12.5,13.5,1,0.086").replace("-1.5,0,", "-3.25,1,")
    .replace(',1,1,1\n', ',0,0,0\n'), CSE)
put("testfile", "cst002-no-readings", "\n".join(cst002.split("\n")[:8]) + "\n", CSE)
put("testfile", "cst002-mixed-levels", cst002.replace("-2.1\n", "0.8\n").replace("-2.4\n", "-0.15\n"), CSE)
put("testfile", "unknown-header", '"CST003","x"\n1,2,3\n', CSE)

cst001 = '''"CST001","旧形式の調査","No.2","1998/10/3","9:00","試験者"
-5,-6,0,6.6
-150,"曇り",0,1
"","","","","","",""
"備考"
0,0,-150
60,10,-200
120,9,-210
'''
put("testfile", "cst001-basic", cst001, CSE)
put("testfile", "cst001-small-table", cst001, SMALL_CSE)

aqt_plain = '''"B-3"
3,4
1.5,2.5,4,2,0,0
0,0
1,2.5
2,2.2
5,6
10,1
20,1
"揚水試験の備考","簡易揚水の件名"
'''
put("testfile", "aqt-no-header", aqt_plain, AQT)
put("testfile", "aqt-no-header-old", "\n".join(aqt_plain.split("\n")[:9]) + "\n", AQT)
put("testfile", "aqt-small-table", aqt_plain, SMALL_AQT)
aqt_header = '''"AQT001"
"件名","B-4",3,4
1.5,2.5,3,1,1,0
"a","b","c","d"
"e","f","g","h"
"i"
0,0
1,2
3,4
9,9
'''
put("testfile", "aqt-header", aqt_header, AQT)

settings = '''MaxData=100
WakuWidth1=2
WakuWidth2=4
GraphColor=9
GraphLineWid=4
GraphLineCol=12
GraphMarkSize=4
QLineWid=5
QLineCol=1
k-Exponent=1
SheetVersion=0
UnitConversion=0
TimeUnit=0
QuantityUnit=2
ApliPrinter=PDF プリンタ
ApliPSize=9
ApliPBin=7
ApliPOrient=1
'''
put("settings", "full", settings)
put("settings", "maxdata-only", "MaxData=250\n")
put("settings", "version-1995", "SheetVersion=1\nGraphMarkSize=3.5\nWakuWidth1=2.5\nk-Exponent=0\n")
put("settings", "empty-line", "MaxData=20\n\nSheetVersion=1\n")
put("settings", "odd-lines", "QLineWid=7=8\nnokey\n=5\nTimeUnit= 1x\n")

history = "\n".join(['"○○地区地盤調査"', '"△△線改良工事"'] + ['""'] * 8
                    + ['"No.1 (GL=12.30m)"', '"No.2　(GL=10.0m)"'] + ['""'] * 8
                    + ['"山田　太郎"'] + ['""'] * 9) + "\n"
put("history", "three-lists", history)
put("history", "short", '"一件だけ"\n')

cntlist = '''"表　　現場透水試験結果一覧"
"/data/site1/","BH",""
"/data/site1/","BQ","/data/site1/strata.CLM"
"","",""
"","",""
"","",""
'''
put("cntlist", "two-rows", cntlist)
put("cntlist", "quotes", '"題 ""引用"" 付き"\n"/a,b/","P""Q",""\n')
put("cntlist", "title-only", '"表"\n')

clm = "\n".join(["1.5,\"表土\"", "4.25,\"粘性土\"", "7,\"砂質土\"", "12.5,\"礫混り土\""]
                + ["0,\"\""] * 16) + "\n"
put("clm", "four-strata", clm)
put("clm", "multi-line-records", '2.5,\n"粘土"\n10\n"砂"\n')

put("stvitem", "defaults", "\n".join('"%s"' % n for n in
    ["粘性土", "砂質土", "礫混り土", "軟岩", "中硬岩", "硬岩", "移動層", "不動層", "移動岩塊", "基岩"]) + "\n")
put("stvitem", "odd", '""\n"引用"符"\n  "空白"  \nむき出し\n')

exch = "\n".join(["地盤調査株式会社", "12", "34", "56.7", "135", "30", "15.5", "100.25",
                  "○○県", "△△市", "工事名", "2024", "", "", "備考",
                  "02 地形図読み取り", "1 1/10秒まで", "1 新測地系"]) + "\n"
put("exchange", "full", exch)
put("exchange", "codes-by-number", "\n" * 15 + "09\n4 hand\n0\n")

put("orgname", "name", "地盤調査株式会社\n")
put("orgname", "blank", "   \n")

put("cp932", "text", "㍑ﾄﾝ～－≧○●、。漢字ｶﾀｶﾅ\n")
put("cp932", "broken", b"\x81\x87\x67\xff\x80\xa0\xfd\x82")
put("cp932", "controls", b"\x1a\x1c\x7f\x00\x5c\x7e\r\n")

put("usage", "readme", "透水試験（定常法）の使用方法\n\n１．データの入力\n　　試験条件を入力します。\n")
put("usage", "lf-only", b"line one\nline two\rthree\r\n\x82\xa0")

# The program's own samples and usage text, as shipped.
ROOT = os.path.dirname(HERE)
for name, prefix in (("SAMPLE1.CSE", CSE), ("SAMPLE2.CSE", CSE), ("SAMPLE3.AQT", AQT)):
    path = os.path.join(ROOT, "resources", "samples", name)
    if os.path.exists(path):
        put("testfile", "sample-" + name.lower(), open(path, "rb").read(), prefix)
readme = os.path.join(ROOT, "resources", "program", "melkreadme.txt")
if os.path.exists(readme):
    put("usage", "melkreadme", open(readme, "rb").read())
