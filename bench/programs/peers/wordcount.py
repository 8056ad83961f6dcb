# wordcount: the same algorithm as wordcount.bas
n, size = 300000, 2048
mask = size - 1
key = [""] * size
cnt = [0] * size
syl = "ka lo mi ne ru so ta vi ze qu ba do fe gu hi jo".split()
seed, distinct = 12345, 0


def slot(w):
    global distinct
    h = 0
    for ch in w:
        h = (h * 31 + ord(ch)) & 0xFFFFF
    s = h & mask
    while True:
        if key[s] == "":
            key[s] = w
            distinct += 1
        if key[s] != w:
            s = (s + 1) & mask
        else:
            return s


for i in range(n):
    seed = (seed * 1021 + 4099) & 0xFFFFF
    w = syl[seed & 15]
    k = (seed // 1024) % 3
    if k > 0:
        w += syl[(seed // 16) & 15]
        if k > 1:
            w += syl[(seed // 256) & 3]
    s = slot(w)
    cnt[s] += 1
chk, top, best = 0, 0, ""
for s in range(size):
    chk = (chk + cnt[s] * (s + 1)) & 0xFFFFFF
    if cnt[s] > top:
        top, best = cnt[s], key[s]
print(f"{distinct} {chk} {best} {top}")
