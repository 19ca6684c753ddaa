#!/usr/bin/python3
"""The real app on the desktop's accessibility bus, read as a screen reader reads it.

Run inside its own session bus (dbus-run-session); starts its own X server (Xvfb,
display chosen by the server) and accessibility bus, and the app under them. Every
wait is bounded. Prints 'N passed, N failed' at the end.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

APP, SOLVE = sys.argv[1], sys.argv[2]
CHECK_PAGE = os.environ.get('QUOTIVO_CHECK_PAGE_TREE', '1') == '1'
passed, failed = 0, 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print('FAILED:', what, flush=True)
    return ok


def pump(seconds, until=lambda: False):
    """Lets bus events arrive for at most `seconds`, or until `until()` holds."""
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.pending():
            ctx.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


class X:
    """Input as a user's: the X test extension, by keysym."""

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary('libX11.so.6')
        self.t = ctypes.cdll.LoadLibrary('libXtst.so.6')
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_ulong]
        self.t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(None)

    def keys(self, *syms, held=()):
        for h in held:
            self.t.XTestFakeKeyEvent(self.d, self.x.XKeysymToKeycode(self.d, h), 1, 0)
        for s in syms:
            code = self.x.XKeysymToKeycode(self.d, s)
            self.t.XTestFakeKeyEvent(self.d, code, 1, 0)
            self.t.XTestFakeKeyEvent(self.d, code, 0, 0)
        for h in held:
            self.t.XTestFakeKeyEvent(self.d, self.x.XKeysymToKeycode(self.d, h), 0, 0)
        self.x.XSync(self.d, 0)

    def click(self, x, y):
        self.t.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.t.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.t.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x.XSync(self.d, 0)


TAB, ESCAPE, RETURN, KP_DIVIDE, KP_ADD, CONTROL, Q = 0xff09, 0xff1b, 0xff0d, 0xffaf, 0xffab, 0xffe3, 0x71
DIGIT = {d: 0x30 + d for d in range(10)}


def walk(o, out=None, depth=0):
    out = [] if out is None else out
    if o is None or depth > 40:
        return out
    out.append(o)
    try:
        for k in range(o.get_child_count()):
            walk(o.get_child_at_index(k), out, depth + 1)
    except GLib.Error:
        pass
    return out


def role(o):
    return o.get_role_name()


def state(o, s):
    return o.get_state_set().contains(s)


class App:
    def __init__(self, tmp, lang):
        data = os.path.join(tmp, lang)
        os.makedirs(data, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1',
                   HOME=data, XDG_DATA_HOME=data + '/data', XDG_CONFIG_HOME=data + '/config',
                   XDG_CACHE_HOME=data + '/cache', LANG=lang + '.UTF-8', LC_ALL=lang + '.UTF-8', LANGUAGE='')
        if os.geteuid() == 0:
            env['QTWEBENGINE_DISABLE_SANDBOX'] = '1'
        # In the sanitizer build: the X11 and GL plugins are unloaded before the leak check
        # runs at exit, so the little they keep has no stack left to attribute or suppress.
        # The app's own code is leak-checked by the offscreen tests; here only its exit counts.
        if 'ASAN_OPTIONS' in env:
            env['ASAN_OPTIONS'] += ':detect_leaks=0'
        self.data = data
        self.log = open(os.path.join(data, 'stderr.txt'), 'wb')
        self.proc = subprocess.Popen([APP], env=env, stdout=subprocess.DEVNULL, stderr=self.log)
        self.root = None
        desktop = Atspi.get_desktop(0)

        def found():
            for k in range(desktop.get_child_count()):
                c = desktop.get_child_at_index(k)
                if c is not None and c.get_process_id() == self.proc.pid:
                    c.clear_cache()   # the tree grows as the screen is built
                    for f in range(c.get_child_count()):
                        w = c.get_child_at_index(f)
                        if w is not None and w.get_name() == 'Quotivo' and w.get_child_count() >= 30:
                            self.root = w
                            return True
            return False
        if not pump(float(os.environ.get('QUOTIVO_BUS_WAIT', '60')), found):
            self.stop()
            raise RuntimeError('the app did not appear on the bus')

    def all(self):
        self.root.clear_cache()   # what a screen reader would ask now, not what it was told
        return walk(self.root)

    def named(self, name):
        for o in self.all():
            if o.get_name() == name:
                return o
        return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(20)


def plain_solution(*args):
    out = subprocess.run([SOLVE, '--format', 'text', '--'] + list(args), capture_output=True, check=True).stdout
    return out.decode().replace('\r\n', '\n').strip()


ENGLISH = ['equals', 'seven', 'clear', 'undo', 'history', 'fraction 1, whole part, minus 1', 'operator 1: plus',
           'fraction 2, numerator, 3']
TAPPABLE = {'push button', 'combo box'}


def english_session(tmp, x):
    app = App(tmp, 'en_US')
    try:
        everything = app.all()
        shown = [o for o in everything if state(o, Atspi.StateType.SHOWING)]
        # Every tappable control: named, without stray blanks, and of a fitting role.
        for o in shown:
            n = o.get_name()
            if role(o) in TAPPABLE:
                check(n != '' and n == n.strip(), 'a %s is named %r' % (role(o), n))
            check(n == n.strip(), 'name with stray blanks: %r' % n)
        check(all(o.get_name() != 'background' for o in everything), 'no backdrop named "background"')
        roles = {n: role(app.named(n)) for n in ENGLISH if app.named(n)}
        check(len(roles) == len(ENGLISH), 'controls found: %s' % sorted(roles))
        check(roles.get('equals') == 'push button', 'a key is a push button: %s' % roles.get('equals'))
        check(roles.get('operator 1: plus') == 'combo box', 'an operator list is a combo box')
        check(roles.get('fraction 1, whole part, minus 1') in ('label', 'static'), 'a field is a text label')

        focused = []

        def on_focus(ev):
            if ev.detail1 == 1 and ev.source is not None:
                focused.append(ev.source.get_name())
        listener = Atspi.EventListener.new(on_focus)
        listener.register('object:state-changed:focused')
        # The app hears of a new listener by the registry's signal, and sends it nothing before
        # it has handled that signal. The bus keeps the order, so once the app has answered a
        # call made after the registration, it knows of the listener (as a screen reader
        # started before the first key is known).
        app.root.clear_cache()
        app.root.get_name()

        # A click in the window makes it the one that gets the keys, and the selected field
        # has the focus.
        label = app.named('Number of fractions')
        e = label.get_extents(Atspi.CoordType.SCREEN)
        x.click(e.x + 5, e.y + 5)
        check(pump(10, lambda: state(app.root, Atspi.StateType.ACTIVE)), 'the window is active after a click')
        check(pump(10, lambda: 'fraction 1, whole part, minus 1' in focused),
              'the selected field has the focus after the click (got %s)' % focused[-3:])

        # Focus events follow the selection: Tab, "/", "+".
        for keys, expected in (((TAB,), 'fraction 1, numerator, 4'), ((KP_DIVIDE,), 'fraction 1, denominator, 5'),
                               ((KP_ADD,), 'fraction 2, whole part, empty')):
            x.keys(*keys)
            check(pump(10, lambda: expected in focused), 'focus event for %r (got %s)' % (expected, focused[-3:]))

        # "=" pressed as a screen reader presses it: the solution's plain text is read from the tree.
        expected = plain_solution('-1 4/5', '+', '3/4', '-', '1/2')
        Atspi.Action.do_action(app.named('equals'), 0)

        def reader():
            for o in app.all():
                if o.get_description() == expected:
                    return o
            return None
        check(pump(15, lambda: reader() is not None), 'the solution can be read from the tree')
        r = reader()
        if r is not None:
            check(r.get_name() == expected.split('\n')[0].strip() or r.get_name() == ' '.join(expected.split('\n')[0].split()),
                  'the headline names it: %r' % r.get_name())
            check(pump(10, lambda: state(r, Atspi.StateType.FOCUSED)), 'the focus is on the solution')
        if CHECK_PAGE:
            def page_text():
                # While the page loads, the engine replaces its objects: one gone between
                # the walk and the question is asked for again at the next turn.
                try:
                    for o in app.all():
                        if role(o) == 'document web':
                            return [w.get_name() for w in walk(o) if w.get_name()]
                except GLib.Error:
                    pass
                return []
            check(pump(15, lambda: '20' in page_text()), "the page's own tree is there too")

        # A refused "=": 1/0 typed by key; the error is read while the keypad stays in front.
        x.keys(ESCAPE, DIGIT[1], KP_DIVIDE, DIGIT[0], RETURN)
        check(pump(15, lambda: app.named('Incorrect value') is not None), 'the error can be read from the tree')

        # Two say it: the notice over the keypad (an alert), and the solution's reader, which
        # takes the focus.
        def error_objects(focused):
            try:
                return [o for o in app.all() if o.get_name() == 'Incorrect value' and
                        (not focused or state(o, Atspi.StateType.FOCUSED))]
            except GLib.Error:
                return []
        # (the notice first: it goes by itself after a few seconds)
        check(any(role(o) == 'label' for o in error_objects(False)), 'the notice says the error')
        check(pump(10, lambda: error_objects(True)), 'the focus is on the error')
        seven = app.named('seven')
        check(seven is not None and state(seven, Atspi.StateType.SHOWING), 'the keypad stays in front of the error')
        listener.deregister('object:state-changed:focused')

        # Ctrl+Q closes the app as its close button does: the settings are written.
        x.keys(Q, held=(CONTROL,))
        try:
            code = app.proc.wait(30)
        except subprocess.TimeoutExpired:
            code = None
        if not check(code == 0, 'Ctrl+Q ends the app (exit status %s)' % code):
            with open(os.path.join(app.data, 'stderr.txt'), 'rb') as f:
                print(f.read().decode(errors='replace')[-3000:])
        written = [os.path.join(d, f) for d, _, fs in os.walk(app.data) for f in fs if f == 'quotivo_dat.txt']
        check(len(written) == 1, 'the settings file is written on the way out: %s' % written)
    finally:
        app.stop()


def localised_session(tmp, lang):
    app = App(tmp, lang)
    try:
        names = [o.get_name() for o in app.all() if state(o, Atspi.StateType.SHOWING)]
        for n in ENGLISH:
            check(n not in names, '%s: %r is still English' % (lang, n))
        buttons = [o for o in app.all() if role(o) == 'push button' and state(o, Atspi.StateType.SHOWING)]
        check(len(buttons) > 20 and all(b.get_name() and b.get_name() == b.get_name().strip() for b in buttons),
              '%s: every button named, without stray blanks' % lang)
    finally:
        app.stop()


def main():
    tmp = tempfile.mkdtemp(prefix='quotivo-bus-')
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    bus = None
    try:
        display = b''
        deadline = time.monotonic() + 30
        while not display.endswith(b'\n') and time.monotonic() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            display += chunk
        if not display.strip():
            raise RuntimeError('Xvfb gave no display')
        os.environ['DISPLAY'] = ':' + display.decode().strip()
        launcher = shutil.which('at-spi-bus-launcher') or '/usr/libexec/at-spi-bus-launcher'
        bus = subprocess.Popen([launcher, '--launch-immediately'], stderr=subprocess.DEVNULL)
        Atspi.init()
        x = X()
        for session in (lambda: english_session(tmp, x), lambda: localised_session(tmp, 'de_DE'),
                        lambda: localised_session(tmp, 'ja_JP'), lambda: localised_session(tmp, 'el_GR')):
            try:
                session()
            except Exception:
                traceback.print_exc()
                check(False, 'session ended by an exception')
    finally:
        for p in (bus, xvfb):
            if p is not None and p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(tmp, ignore_errors=True)
    print('%d passed, %d failed' % (passed, failed))
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == '__main__':
    sys.exit(main())
