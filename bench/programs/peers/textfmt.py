# textfmt: the same algorithm as textfmt.bas
paras, width = 9000, 31
word = ("the quick brown fox jumps over a lazy dog while seven wizards "
        "quietly hex every bold nymph and vexing jig of zephyrs blow by").split()
nw = len(word)
chk = lines = 0


def emit(lw, length, full):
    global chk, lines
    gaps = len(lw) - 1
    spaces = width - length
    line = lw[0]
    for g in range(1, gaps + 1):
        if full:
            line += " " * (spaces // gaps + (1 if g <= spaces % gaps else 0)) + lw[g]
        else:
            line += " " + lw[g]
    chk = (chk * 7 + len(line) * ord(line[-1]) + line.find("  ") + 1) & 0xFFFFFF
    lines += 1


for p in range(1, paras + 1):
    t, k = "", 0
    while True:
        w = word[(p * 7 + k * 5) % nw]
        k += 1
        if len(t) + len(w) < 240:
            t += w + " "
        if len(t) + len(w) >= 240:
            break
    t = chr(ord(t[0]) - 32) + t[1:]
    lw, length, pos = [], 0, 0
    while True:
        sp = t.index(" ", pos)
        w = t[pos:sp]
        pos = sp + 1
        if lw and length + len(lw) + len(w) > width:
            emit(lw, length, True)
            lw, length = [], 0
        lw.append(w)
        length += len(w)
        if pos >= len(t):
            break
    emit(lw, length, False)
print(f"{lines} {chk}")
