# queens: the same algorithm as queens.bas
n, reps = 9, 20
last = n - 1
col = [0] * (n + 1)
up = [0] * (2 * n + 1)
down = [0] * (2 * n + 1)
count = chk = 0


def place(r, p):
    global count, chk
    for c in range(n):
        u, d = r + c, r - c + n
        if col[c] == 0 and up[u] == 0 and down[d] == 0:
            col[c] = up[u] = down[d] = 1
            if r == last:
                count += 1
                chk = (chk + int(p + str(c)) % 9973) & 0xFFFFFF
            else:
                place(r + 1, p + str(c))
            col[c] = up[u] = down[d] = 0


for _ in range(reps):
    place(0, "")
print(f"{count} {chk}")
