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


def end_processes(procs, grace=10):
    """Ends each process (None: none) still running: asked to, then killed after grace seconds."""
    for p in procs:
        if p is not None and p.poll() is None:
            p.terminate()
            try:
                p.wait(grace)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait(grace)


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
DOWN, F1, F9, H, V = 0xff54, 0xffbe, 0xffc6, 0x68, 0x76
TRACED = ('object:text-changed:insert', 'object:text-caret-moved', 'object:state-changed:showing',
          'object:state-changed:focused')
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


def text_of(o):
    return Atspi.Text.get_text(o, 0, -1)


def reader(app, name='result'):
    """The solution (or history) as a screen reader reads it: a text of that name, shown."""
    # An object replaced between the walk and the question is asked for at the next turn.
    for o, r, n in app.described():
        try:
            if r == 'text' and n == name and state(o, Atspi.StateType.SHOWING):
                text_of(o)
                return o
        except GLib.Error:
            pass
    return None


def clipboard_of_display():
    """The clipboard, served from this process while events are pumped."""
    gi.require_version('Gtk', '3.0')
    gi.require_version('Gdk', '3.0')
    from gi.repository import Gdk, Gtk
    return Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)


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
        for o, _, n in self.described():
            if n == name:
                return o
        return None

    def described(self):
        """(object, role, name) of everything in the tree; an object gone meanwhile (an
        announcement's time is up, a page replaced) is passed over."""
        out = []
        for o in self.all():
            try:
                out.append((o, role(o), o.get_name()))
            except GLib.Error:
                pass
        return out

    def stop(self):
        end_processes([self.proc], 20)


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
        # Events as they come, their sources asked about only when looked at: the app may be
        # waiting for this process (the clipboard) when they arrive.
        raw = []

        class Events(list):
            def __iter__(self):
                while raw:
                    t, source, detail, data = raw.pop(0)
                    try:
                        self.append((t, source.get_name(), detail, data, role(source)))
                    except GLib.Error:
                        pass
                return list.__iter__(self)

            def __getitem__(self, i):
                list(iter(self))
                return list.__getitem__(self, i)

            def __delitem__(self, i):
                del raw[:]
                list.__delitem__(self, i)
        events = Events()

        def on_event(ev):
            raw.append((ev.type, ev.source, ev.detail1, ev.any_data if isinstance(ev.any_data, str) else ''))
        tracer = Atspi.EventListener.new(on_event)
        for t in TRACED:
            tracer.register(t)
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

        # "=" pressed as a screen reader presses it: the solution is a read-only text on the
        # bus, one line per line of the page, in words, with the focus.
        lines_shown = [l for l in plain_solution('-1 4/5', '+', '3/4', '-', '1/2').split('\n') if l.strip()]
        Atspi.Action.do_action(app.named('equals'), 0)
        check(pump(15, lambda: reader(app) is not None), 'the solution is a text on the bus')
        r = reader(app)
        if r is not None:
            lines = text_of(r).split('\n')
            check(len(lines) == len(lines_shown), 'every line of the page: %d of %d' % (len(lines), len(lines_shown)))
            check(lines[0] == 'minus 1 and 4 over 5 plus 3 over 4 minus 1 over 2 equals minus 1 and 11 over 20',
                  'the headline in words: %r' % lines[0])
            check(any('least common multiple of 5, 4, 2' in l for l in lines), 'the common multiple in words')
            check(state(r, Atspi.StateType.READ_ONLY) and state(r, Atspi.StateType.MULTI_LINE),
                  'a read-only multi-line text')
            check(pump(10, lambda: state(r, Atspi.StateType.FOCUSED)), 'the focus is on the solution')
            # Down walks it line by line, as a reader reads it.
            x.keys(DOWN)
            check(pump(5, lambda: ('object:text-caret-moved', len(lines[0]) + 1) in [(e[0], e[2]) for e in events]),
                  'Down moves the caret to the second line (got %s)' % [e for e in events if 'caret' in e[0]])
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
        # Two say it: the notice over the keypad (a notification, as it appears), and the
        # solution's text, which takes the focus.
        check(pump(15, lambda: any(r == 'notification' and n == 'Incorrect value' for _, r, n in app.described())),
              'the notice says the error')
        check(pump(15, lambda: reader(app) is not None and text_of(reader(app)) == 'Incorrect value'),
              'the error can be read from the tree')
        err = reader(app)
        if err is not None:
            check(pump(10, lambda: state(err, Atspi.StateType.FOCUSED)), 'the focus is on the error')
        seven = app.named('seven')
        check(seven is not None and state(seven, Atspi.StateType.SHOWING), 'the keypad stays in front of the error')

        # A paste ending in "=" while the error is being read: the new solution comes as a
        # change carrying its text, on a new object that takes the focus (what Orca speaks).
        clipboard = clipboard_of_display()
        clipboard.set_text('2/3 + 5/6 =', -1)
        pump(0.5)
        del events[:]
        x.keys(V, held=(CONTROL,))
        # (the app asks this process for the clipboard meanwhile: nothing is asked of the app)
        new_text = lambda: [e for e in raw if e[0] == 'object:text-changed:insert' and '5 over 6' in e[3]]
        check(pump(15, lambda: new_text()), 'a paste ending in "=" sends the new text (got %s)' % list(events)[-5:])
        check(pump(10, lambda: any(e[0] == 'object:state-changed:focused' and e[1] == 'result' and e[2] == 1
                                   for e in events)), 'the new solution takes the focus')
        r = reader(app)
        check(r is not None and text_of(r).startswith('2 over 3 plus 5 over 6 equals 1 and 1 over 2'),
              'the new solution read: %r' % (text_of(r) if r else None))

        # Ctrl+H: the history, headed as such, with the focus.
        x.keys(H, held=(CONTROL,))
        check(pump(10, lambda: reader(app, 'history') is not None), 'Ctrl+H gives the history as a text')
        h = reader(app, 'history')
        if h is not None:
            check(pump(10, lambda: state(h, Atspi.StateType.FOCUSED)), 'the focus is on the history')
            check(text_of(h).split('\n')[0].startswith('2 over 3 plus 5 over 6'), 'newest first: %r' % text_of(h))
        x.keys(H, held=(CONTROL,))

        # A notice is a notification, sent as it appears: what Orca speaks of one.
        clipboard.set_text('hello', -1)
        pump(0.5)
        del events[:]
        x.keys(V, held=(CONTROL,))
        pump(2)  # the app reads the clipboard from this process: nothing is asked of it meanwhile
        check(pump(10, lambda: any(e[0] == 'object:state-changed:showing' and e[2] == 1 and e[4] == 'notification'
                                   and e[1].startswith('not pasted') for e in events)),
              'a refused paste is a notification event (got %s)' % [e for e in events if 'showing' in e[0]][-3:])

        # F1: the key list is a dialog on the bus, with the keys as text; the next key still
        # reaches the field.
        x.keys(ESCAPE, F1)
        check(pump(10, lambda: app.named('these keys') is not None), 'the key list is on the bus')
        keys = [o for o, r, n in app.described() if r == 'text' and n == 'these keys']
        check(any(r == 'dialog' for _, r, n in app.described() if n == 'these keys'), 'as a dialog')
        check(keys and all(k in text_of(keys[0]) for k in ('Ctrl+R: Rotate', 'F1: these keys',
                                                           'Ctrl+S: save the shown page as a file',
                                                           'Ctrl+P: print the shown page')),
              'it lists the keys, the window\'s Ctrl+S, Ctrl+P and Ctrl+R too')
        x.keys(DIGIT[7])
        check(pump(10, lambda: app.named('fraction 1, whole part, 7') is not None),
              'the key after F1 reaches the field')
        check(pump(5, lambda: app.named('these keys') is None), 'and the key list is gone')

        # A field says its new text after a key, and why a key is refused.
        x.keys(*[DIGIT[d] for d in (1, 2, 3, 4, 5, 6)])
        pump(1)
        del events[:]
        x.keys(DIGIT[8])
        check(pump(10, lambda: any(e[0] == 'object:state-changed:showing' and e[4] == 'notification' and
                                   e[1] == 'the field is full: 7 characters at most: 7123456' for e in events)),
              'an eighth digit is refused with a word (got %s)' % [e[1] for e in events if 'showing' in e[0]][-3:])
        # +/- off the whole part: its key is disabled, and the reader says why.
        x.keys(TAB)
        pump(1)
        del events[:]
        x.keys(F9)
        check(pump(10, lambda: any(e[0] == 'object:state-changed:showing' and e[4] == 'notification' and
                                   e[1] == 'the sign can only be changed in the whole part' for e in events)),
              'a refused +/- is said (got %s)' % [e[1] for e in events if 'showing' in e[0]][-3:])
        listener.deregister('object:state-changed:focused')
        for t in TRACED:
            tracer.deregister(t)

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
        end_processes((bus, xvfb))
        shutil.rmtree(tmp, ignore_errors=True)
    print('%d passed, %d failed' % (passed, failed))
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == '__main__':
    sys.exit(main())
