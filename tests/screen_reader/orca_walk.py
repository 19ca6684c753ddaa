#!/usr/bin/python3
"""What Orca says, step by step, for a walk through the calculator by keyboard.

Not part of the suite (Orca takes half a minute to start and speaks at its own pace):
run it by hand when the screen-reader side changes, and read the transcript.

    dbus-run-session -- /usr/bin/python3 tests/screen_reader/orca_walk.py \\
        build/test/app/quotivo build/test/tools/quotivo-solve/quotivo-solve [LANG] [LOG]

LANG is a locale such as en_US (the default) or de_DE. Orca runs with a fresh settings
folder and its debug log (LOG, default a temporary file, kept when named); every line
Orca would speak ("SPEECH OUTPUT") is printed under the step that caused it.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bus_test as bt  # noqa: E402
from bus_test import Atspi, GLib  # noqa: E402

import gi  # noqa: E402

gi.require_version('Gtk', '3.0')
gi.require_version('Gdk', '3.0')

LANG = sys.argv[3] if len(sys.argv) > 3 else 'en_US'
LOG = sys.argv[4] if len(sys.argv) > 4 else None

# X keysyms
KP_ENTER, KP_ADD, KP_8, KP_5, KP_2, INSERT = 0xff8d, 0xffab, 0xffb8, 0xffb5, 0xffb2, 0xff63
SPACE, SLASH, PLUS, F1, DOWN, UP, LEFT, ALT, SHIFT = 0x20, 0x2f, 0x2b, 0xffbe, 0xff54, 0xff52, 0xff51, 0xffe9, 0xffe1
H, V, COMMA = 0x68, 0x76, 0x2c


class Transcript:
    def __init__(self, path):
        self.path = path
        self.offset = 0

    def new_lines(self):
        try:
            with open(self.path, encoding='utf-8', errors='replace') as f:
                f.seek(self.offset)
                text = f.read()
                self.offset = f.tell()
        except OSError:
            return []
        # An utterance may hold line ends; it closes with "'" before its voice or the line's end.
        said = re.findall(r"SPEECH OUTPUT: '(.*?)'(?=\s?\[?\{| voice=|\n|$)", text, re.S)
        return [' '.join(s.split()) for s in said]


def main():
    tmp = tempfile.mkdtemp(prefix='quotivo-orca-')
    log = LOG or os.path.join(tmp, 'orca-debug.txt')
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = b''
    while not display.endswith(b'\n'):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        display += chunk
    os.environ['DISPLAY'] = ':' + display.decode().strip()
    launcher = shutil.which('at-spi-bus-launcher') or '/usr/libexec/at-spi-bus-launcher'
    bus = subprocess.Popen([launcher, '--launch-immediately'], stderr=subprocess.DEVNULL)
    prefs = os.path.join(tmp, 'orca-prefs')
    os.makedirs(prefs)
    orca_env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, 'config'),
                    XDG_DATA_HOME=os.path.join(tmp, 'data'), LANG=LANG + '.UTF-8', LC_ALL=LANG + '.UTF-8')
    # Orca writes its log through a buffer: opened line by line here, each step reads what it caused.
    launcher = ('import builtins, runpy, sys\n'
                'plain_open = builtins.open\n'
                'def line_open(f, mode="r", *a, **k):\n'
                '    if f == sys.argv[-1] and "w" in mode:\n'
                '        k["buffering"] = 1\n'
                '    return plain_open(f, mode, *a, **k)\n'
                'builtins.open = line_open\n'
                'sys.argv = ["orca"] + sys.argv[1:]\n'
                'runpy.run_path("/usr/bin/orca", run_name="__main__")\n')
    orca = subprocess.Popen(['/usr/bin/python3', '-c', launcher, '--replace', '-u', prefs, '--debug-file', log],
                            env=orca_env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    from gi.repository import Gdk, Gtk  # noqa: E402  (needs the display)
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    t = Transcript(log)
    app = None
    try:
        Atspi.init()
        x = bt.X()
        bt.pump(8)  # Orca's start
        app = bt.App(tmp, LANG)
        bt.pump(3)
        t.new_lines()

        def step(what, action, wait=2.5):
            action()
            said, quiet = [], time.monotonic()
            end = time.monotonic() + wait + 4
            while time.monotonic() < end:
                bt.pump(0.3)
                more = t.new_lines()
                if more:
                    said += more
                    quiet = time.monotonic()
                elif time.monotonic() - quiet > min(wait, 1.5):
                    break
            print('## %s' % what)
            for s in said:
                print('   %s' % s)
            sys.stdout.flush()

        label = None
        for o in app.all():
            if bt.role(o) in ('label', 'static') and o.get_name().startswith(('Number', 'Anzahl', 'Počet')):
                label = o
        e = (label or app.root).get_extents(Atspi.CoordType.SCREEN)
        step('click into the window', lambda: x.click(e.x + 5, e.y + 5))
        step('Escape (C)', lambda: x.keys(bt.ESCAPE))
        step('1', lambda: x.keys(bt.DIGIT[1]))
        step('Space, 1, /, 2', lambda: x.keys(SPACE, bt.DIGIT[1], SLASH, bt.DIGIT[2]))
        step('+ (shift+=)', lambda: x.keys(0x3d, held=(SHIFT,)))
        step('3, /, 4', lambda: x.keys(bt.DIGIT[3], SLASH, bt.DIGIT[4]))
        step('Return (=)', lambda: x.keys(bt.RETURN), 4)
        step('where am I (KP_Enter)', lambda: x.keys(KP_ENTER), 4)
        step('where am I twice (KP_Enter KP_Enter)', lambda: x.keys(KP_ENTER, KP_ENTER), 5)
        step('current line (KP_8)', lambda: x.keys(KP_8), 3)
        step('Down', lambda: x.keys(DOWN), 3)
        step('Down', lambda: x.keys(DOWN), 3)
        step('Down', lambda: x.keys(DOWN), 3)
        step('say all (KP_Add)', lambda: x.keys(KP_ADD), 8)
        clipboard.set_text('2/3 + 5/6 =', -1)
        bt.pump(0.5)
        step('paste "2/3 + 5/6 =" (Ctrl+V) while the solution is read', lambda: x.keys(V, held=(bt.CONTROL,)), 4)
        step('previous calculation (Alt+Left)', lambda: x.keys(LEFT, held=(ALT,)), 4)
        step('history page (Ctrl+H)', lambda: x.keys(H, held=(bt.CONTROL,)), 4)
        step('history page again (Ctrl+H)', lambda: x.keys(H, held=(bt.CONTROL,)), 4)
        clipboard.set_text('hello', -1)
        bt.pump(0.5)
        step('refused paste "hello" (Ctrl+V)', lambda: x.keys(V, held=(bt.CONTROL,)), 4)
        step('Escape, 1', lambda: x.keys(bt.ESCAPE, bt.DIGIT[1]))
        step('F1 (key list)', lambda: x.keys(F1), 4)
        step('Down (in the key list)', lambda: x.keys(DOWN))
        step('7 (after the key list)', lambda: x.keys(bt.DIGIT[7]))
        step('F1, 8', lambda: x.keys(F1, bt.DIGIT[8]), 4)
        step('Escape, 1234567', lambda: x.keys(bt.ESCAPE, *[bt.DIGIT[d] for d in (1, 2, 3, 4, 5, 6, 7)]), 4)
        step('an eighth digit: 8', lambda: x.keys(bt.DIGIT[8]))
        step('settings (Ctrl+,)', lambda: x.keys(COMMA, held=(bt.CONTROL,)), 4)
        step('Tab', lambda: x.keys(bt.TAB))
        step('Return (the settings tab)', lambda: x.keys(bt.RETURN), 3)
        for _ in range(3):
            step('Tab', lambda: x.keys(bt.TAB))
        step('Down (in a list)', lambda: x.keys(DOWN))
        step('Down (in a list)', lambda: x.keys(DOWN))
    finally:
        bt.end_processes((app.proc if app else None, orca, bus, xvfb))
        if LOG is None:
            shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
