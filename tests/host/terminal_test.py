#!/usr/bin/env python3
"""zrk run in a terminal, through a pseudo-terminal: what the terminal is
sent, read back by a small screen model, for a paste, the final screen left
behind, graphics cells and colour depth, xterm mouse reports, a terminal
shorter than the screen, stdin as the key script, and the stderr line of an
untrapped error.

usage: terminal_test.py ZRK [KORVEL ROSTERS]   (with KORVEL: it too, by mouse)
"""
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

ZRK = sys.argv[1]
WORK = tempfile.mkdtemp()
failures = 0


def check(name, ok, detail=''):
    global failures
    if not ok:
        failures += 1
        print('FAIL: %s %s' % (name, detail))


class Screen:
    """The part of a terminal zrk uses: cursor position, erase, the
    alternate screen, SGR colours (kept per cell) and UTF-8 text."""

    def __init__(self, columns, rows):
        self.columns, self.rows = columns, rows
        self.main = self.blank()
        self.alt = self.blank()
        self.on_alt = False
        self.row = self.col = 0
        self.sgr = ''
        self.mouse = False
        self.saved = (0, 0)

    def blank(self):
        return [[(' ', '') for _ in range(self.columns)] for _ in range(self.rows)]

    def cells(self):
        return self.alt if self.on_alt else self.main

    def text(self, alt=None):
        grid = self.cells() if alt is None else (self.alt if alt else self.main)
        return [''.join(c for c, _ in row).rstrip() for row in grid]

    def feed(self, data):
        text = data.decode('utf-8', 'replace')
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == '\x1b':
                m = re.match(r'\x1b\[([?<]?)([0-9;]*)([A-Za-z])', text[i:])
                if not m:
                    i += 1
                    continue
                self.control(m.group(1), m.group(2), m.group(3))
                i += m.end()
                continue
            if ch == '\n':
                self.row = min(self.row + 1, self.rows - 1)
                if not self.on_alt:
                    self.col = 0
            elif ch == '\r':
                self.col = 0
            elif ch >= ' ':
                if self.col >= self.columns:
                    self.col = 0
                    self.row = min(self.row + 1, self.rows - 1)
                self.cells()[self.row][self.col] = (ch, self.sgr)
                self.col += 1
            i += 1

    def control(self, private, params, final):
        numbers = [int(p) if p else 0 for p in params.split(';')] if params else []
        if private == '?' and final in 'hl':
            on = final == 'h'
            if 1049 in numbers:  # the cursor is saved and restored with it
                self.on_alt = on
                if on:
                    self.saved = (self.row, self.col)
                    self.alt = self.blank()
                else:
                    self.row, self.col = self.saved
            if 1006 in numbers:
                self.mouse = on
        elif final == 'H':
            r = numbers[0] if numbers else 1
            c = numbers[1] if len(numbers) > 1 else 1
            self.row = min(max(r, 1), self.rows) - 1
            self.col = min(max(c, 1), self.columns) - 1
        elif final == 'J':
            if self.on_alt:
                self.alt = self.blank()
        elif final == 'm':
            self.sgr = params if params not in ('', '0') else ''


def run(program, columns=80, rows=24, env=None, keys=b'', key_delay=0.3, args=(),
        stdin_pipe=None, wait_for=None, command=None, later=(), stop=False):
    """Runs the program (or command) in a pty of columns x rows; keys are
    typed once wait_for (bytes) has been drawn, or after key_delay, then
    each (seconds, bytes) of later; stop sends SIGTERM after those. Returns
    the screen model, all bytes sent, stderr and the exit status."""
    path = os.path.join(WORK, 'prog.bas')
    with open(path, 'w') as f:
        f.write(program)
    command = command or [ZRK, 'run', path, '--drive', WORK]
    later = list(later) + ([(0.5, None)] if stop else [])
    environment = dict(os.environ)
    environment.pop('DISPLAY', None)
    environment.pop('WAYLAND_DISPLAY', None)
    environment.update({'TERM': 'xterm-256color', 'COLORTERM': 'truecolor'})
    environment.update(env or {})
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', rows, columns, 0, 0))
    err_path = os.path.join(WORK, 'err')
    with open(err_path, 'wb') as err:
        proc = subprocess.Popen(command + list(args),
                                stdin=subprocess.PIPE if stdin_pipe is not None else slave,
                                stdout=slave, stderr=err, env=environment, start_new_session=True)
    os.close(slave)
    if stdin_pipe is not None:
        proc.stdin.write(stdin_pipe)
        proc.stdin.close()
    out = b''
    typed = not keys
    started = typed_at = time.time()
    while True:
        if not typed and ((wait_for is not None and wait_for in out) or
                          (wait_for is None and time.time() - started >= key_delay)):
            os.write(master, keys)
            typed = True
            typed_at = time.time()
        if typed and later and time.time() - typed_at >= later[0][0]:
            step = later.pop(0)[1]
            if step is None:
                proc.send_signal(signal.SIGTERM)
            else:
                os.write(master, step)
            typed_at = time.time()
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
        elif proc.poll() is not None:
            break
        if time.time() - started > 30:
            proc.kill()
            break
    proc.wait()
    os.close(master)
    screen = Screen(columns, rows)
    screen.feed(out)
    with open(err_path, 'rb') as f:
        err = f.read().decode()
    return screen, out, err, proc.returncode


# A paste of 250 characters (a line holds up to 255) arrives whole in INPUT, and what the program
# printed stays in the terminal after the full-screen view has gone.
pasted = ''.join(chr(ord('a') + i % 26) for i in range(250))
screen, out, err, status = run('10 INPUT A$\n20 PRINT "got ";LEN(A$)\n30 PRINT RIGHT$(A$,5)\n',
                               keys=(pasted + '\r').encode(), wait_for=b'?')
left = screen.text(alt=False)
check('paste: exit status', status == 0, status)
check('paste: all 250 characters arrived', 'got 250' in left, left[:6])
check('paste: the last ones too', pasted[-5:] in left)
check('final screen: left on the main screen', not screen.on_alt and left[0].startswith('?'), left[:3])

# MODE 16 with its left half in colour 1 (red) and its right half in
# colour 4 (blue): half-block cells in the colours the terminal has.
graphics = ('10 MODE 16\n20 GCOL 0,1:MOVE 0,0:PLOT 101,639,699\n'
            '30 GCOL 0,4:MOVE 640,0:PLOT 101,1279,699\n40 A$=GET$\n')
depths = [({'COLORTERM': 'truecolor'}, r'38;2;170;0;0', r'38;5;|\x1b\[3[0-7]m'),
          ({'COLORTERM': '', 'TERM': 'xterm-256color'}, r'38;5;1m', r'38;2;'),
          ({'COLORTERM': '', 'TERM': 'xterm'}, r'\x1b\[31m', r'38;[25];')]
for env, wanted, unwanted in depths:
    screen, out, err, status = run(graphics, columns=80, rows=24, env=env, keys=b'x',
                                   key_delay=1.0)
    drawn = out.decode('utf-8', 'replace')
    name = 'graphics with TERM=%s COLORTERM=%s' % (env.get('TERM', 'xterm-256color'),
                                                   env.get('COLORTERM'))
    check(name + ': colour form', re.search(wanted, drawn) is not None)
    check(name + ': no other form', re.search(unwanted, drawn) is None)
    rows = screen.text(alt=True)
    # 80 x 24 at 4:3: 64 columns, centred, every row half blocks.
    check(name + ': picture cells', all(r.strip() == '\u2580' * 64 for r in rows),
          repr(rows[0][:20]))
    check(name + ': centred', rows[0].startswith(' ' * 8 + '\u2580'), repr(rows[0][:10]))
    cells = screen.alt[12]
    check(name + ': left red, right blue',
          cells[8][1] != cells[71][1] and cells[8][1] == cells[39][1], (cells[8], cells[71]))

# Mouse: the program resets INT 33h, waits for a button and prints where.
mouse = '''10 DIM MC 100
20 FOR I%=0 TO 2 STEP 2
30 P%=MC
40 [OPT I%
50 .MINIT MOV AX,0:INT &33:RETF
60 .MSTATE MOV AX,3:INT &33:MOV [MX],CX:MOV [MY],DX:MOV AX,BX:RETF
70 .MX DD 0
80 .MY DD 0
90 ]
100 NEXT
110 MODE MODE_N
120 CALL MINIT:PRINT "ready"
130 REPEAT UNTIL (USR(MSTATE) AND 3)<>0
140 X%=!MX AND &FFFF:Y%=!MY AND &FFFF
150 MODE 3:PRINT "click at ";X%;",";Y%
'''
# Graphics, 160 x 60: cell (80, 30) is pixel (322, 177) of 640 x 350; text
# mode 3: cell (10, 5) is virtual (80, 40).
for mode, click, expected in [(16, b'\x1b[<0;81;31M', 'click at 322,177'),
                              (3, b'\x1b[<0;11;6M', 'click at 80,40')]:
    screen, out, err, status = run(mouse.replace('MODE_N', str(mode)), columns=160, rows=60, keys=click,
                                   wait_for=b'\x1b[?1006h', args=['--no-sound'])
    check('mouse in MODE %d: reporting turned on' % mode, b'\x1b[?1003h' in out)
    check('mouse in MODE %d: position' % mode, expected in screen.text(alt=False),
          screen.text(alt=False)[:2])
    check('mouse in MODE %d: reporting turned off' % mode, not screen.mouse)

# 25 rows on a 24-row terminal: the rows around the cursor are shown.
screen, out, err, status = run('10 FOR I%=1 TO 25:PRINT "row ";I%;:IF I%<25 PRINT\n'
                               '20 NEXT\n30 A$=GET$\n', keys=b'x', key_delay=1.0)
rows = screen.text(alt=True)
check('short terminal: the cursor row shown last', rows[23] == 'row 25', rows[22:])
check('short terminal: the rows above it', rows[0] == 'row 2', rows[0])

# stdout a terminal, stdin a pipe: the screen is shown and stdin is the key
# script; the final screen stays.
screen, out, err, status = run('10 INPUT "Guess",G%\n20 PRINT "You said ";G%\n',
                               stdin_pipe=b'42\n')
left = screen.text(alt=False)
check('stdin script with a terminal: full-screen view used', b'\x1b[?1049h' in out)
check('stdin script with a terminal: answer left', 'You said 42' in left, left[:3])
check('stdin script with a terminal: status 0', status == 0, status)

# An untrapped error: on the screen left behind, on stderr, status 1.
screen, out, err, status = run('10 PRINT "before"\n20 X=1/0\n', stdin_pipe=b'')
check('error in the terminal: status 1', status == 1, status)
check('error in the terminal: stderr line', err.strip().endswith('prog.bas: Division by zero at line 20'), err)
check('error in the terminal: message left on screen',
      'Division by zero at line 20' in screen.text(alt=False))

# A graphics screen at the end leaves nothing behind.
screen, out, err, status = run('10 MODE 16:PRINT "drawn"\n', stdin_pipe=b'')
check('graphics at the end leaves nothing', screen.text(alt=False) == [''] * 24,
      screen.text(alt=False)[:2])

# KORVEL in a 200 x 60 terminal, used with the mouse: the first soldier
# (pixel 136,252: cell 54,43) into group A's first slot (51,50: cell 32,8).
if len(sys.argv) > 2:
    korvel, rosters = sys.argv[2], sys.argv[3]
    for name in os.listdir(rosters):
        with open(os.path.join(rosters, name), 'rb') as f, open(os.path.join(WORK, name), 'wb') as g:
            g.write(f.read())
    click = lambda col, row: b'\x1b[<0;%d;%dM\x1b[<0;%d;%dm' % (col + 1, row + 1, col + 1, row + 1)
    screen_file = os.path.join(WORK, 'korvel.screen')
    screen, out, err, status = run('', columns=200, rows=60, command=[korvel, '--drive', WORK],
                                   args=['--no-sound', '--screen-text', screen_file],
                                   keys=click(54, 43), wait_for=b'\x1b[?1006h',
                                   later=[(1.0, click(32, 8))], stop=True)
    with open(screen_file) as f:
        text = f.read()
    check('korvel by mouse in a terminal: soldier placed', 'Points: 30' in text, text[:200])
    check('korvel by mouse in a terminal: described', 'Sgt Kessler' in text)
    screen, out, err, status = run('', command=[korvel, '--drive', WORK], args=['--no-sound'],
                                   keys=b'x', wait_for=b'\x1b[?1006h')
    check("korvel's Quit: status 0", status == 0, status)
    check("korvel's Quit leaves nothing behind", screen.text(alt=False) == [''] * 24,
          screen.text(alt=False)[:2])

sys.exit(1 if failures else 0)
