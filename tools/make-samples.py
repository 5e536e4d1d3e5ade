#!/usr/bin/env python3
# Writes the sample test files by hand from the file layouts: code page 932,
# CR LF line ends. Run in resources/samples/

def write(name, lines):
    with open(name, "wb") as f:
        for line in lines:
            f.write(line.encode("cp932") + b"\r\n")

# Current layout: an injection test, section GL-5.00 to 6.00 m, D 0.066 m,
# litres and minutes, the level rising to a steady state.
times = [0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60]
flows = [0, 8.2, 7.1, 6.4, 5.95, 5.7, 5.55, 5.4, 5.3, 5.25, 5.21, 5.18, 5.16, 5.15, 5.14, 5.14, 5.13, 5.13,
         5.13, 5.13]
levels = [-3.25, -2.1, -1.65, -1.42, -1.3, -1.22, -1.17, -1.12, -1.09, -1.07, -1.05, -1.04, -1.03, -1.03,
          -1.02, -1.02, -1.02, -1.02, -1.02, -1.02]
lines = [
    '"CST002","○○川護岸改修に伴う地質調査業務"',
    '"No.1（GL+12.35m）","2024/5/14","10:20","山田　太郎"',
    '5,6,1,.066,.5',
    '-3.25,0,"晴れ",1,1,1',
    '"1.50","2.00"',
    '"0.00","2.08","-5","rese","rve"',
    '"パッカー：ダブル\r\n注水量はタンク水位から読み取り"',
]
for t, q, h in zip(times, flows, levels):
    lines.append("%g,%g,%g" % (t, q, h))
write("SAMPLE1.CSE", lines)

# Older layout: a pumping test in cm3 and seconds, depths stored negative,
# diameter and levels in cm.
times = [0, 30, 60, 90, 120, 180, 240, 300, 420, 600]
flows = [0, 35.2, 28.4, 24.6, 22.5, 21, 20.3, 20, 19.8, 19.8]
levels = [-250, -262, -270, -276, -280, -285, -288, -290, -291, -291]
lines = [
    '"CST001","旧様式の試験データ","No.2","1998/7/3","14:00","佐藤"',
    '-5,-6,0,6.6',
    '-250,"曇り",0,0',
    '"0.30","0.20","","","","",""',
    '"特記事項なし"',
]
for t, q, h in zip(times, flows, levels):
    lines.append("%g,%g,%g" % (t, q, h))
write("SAMPLE2.CSE", lines)

# The simple pumping-test program's file with its header: litres and
# minutes, one pumped level, volumes per interval; the first pair is the start.
pairs = [(0, 0), (1, 10.5), (2, 9.8), (3, 9.2), (5, 17.6), (10, 42.5), (15, 41), (20, 40.5)]
lines = [
    '"AQT001"',
    '"簡易揚水試験","No.3",-4,-5',
    '2,3.5,%d,0,0,0' % len(pairs),
    '"","","",""',
    '"","","",""',
    '""',
]
for t, v in pairs:
    lines.append("%g,%g" % (t, v))
write("SAMPLE3.AQT", lines)
