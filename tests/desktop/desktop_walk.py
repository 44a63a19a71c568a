#!/usr/bin/python3
"""Walks the installed program through every page of a product with the
keyboard alone, on a real display server, and reads each page as a screen
reader does, over the accessibility bus:

    desktop_walk.py PREFIX WORK --display x11|wayland --product demo|second

For every page of the table below it checks what a keyboard reaches from the
page's first focus, in the page's order, by Tab and back by Shift+Tab (so no
control keeps the focus); that every control that takes the focus is named by
its label, with its role; which button Enter presses (the one marked
default); on X11 that the page stands centred over its owner as its transient;
then it completes the page with keys. The second product is walked the same
way with checks that need no table: every control named, none trapping.
Run with Debian's /usr/bin/python3 (pyatspi, python-xlib).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Session  # noqa: E402

ARGS = None
pyatspi = None
STARTED = time.monotonic()

# ---------------------------------------------------------------- the pages
# A page: what identifies it (the title and a text it shows), its stops from
# the first focus on as (role, name), the button marked default, the window it
# belongs to, and the keys that complete it. A list's stop counts also while
# its list is dropped open (the page opens it when it gets the focus).

BUTTONS = [("push button", "Next >"), ("push button", "< Back"), ("push button", "Register Later")]
DEMO_TITLE = "Registration for Vexa Demo Editor"


class Page:
    def __init__(self, name, marker, stops, default, keys, title=DEMO_TITLE, owner="main"):
        self.name, self.marker, self.stops, self.default = name, marker, stops, default
        self.keys, self.title, self.owner = keys, title, owner


def form_stops(state_role, state, zip_label):
    return [("text", "Email Address"), ("text", "Company, Organization, or School"),
            ("text", "First Name (required)"), ("text", "Last Name (required)"), ("text", "Address (required)"),
            ("text", "Address"), ("text", "City (required)"), (state_role, state), ("text", zip_label),
            ("text", "Location"), ("text", "Phone Number"), ("text", "Ext"), ("combo box", "My gender is")] + BUTTONS


def survey_stops(product):
    stops = [("combo box", "How did you first hear about %s?" % product)]
    for n in range(1, 6):
        stops += [("combo box", "Child %d, Gender" % n), ("text", "Child %d, Date of birth (MM/DD/YYYY)" % n)]
    return stops + BUTTONS


DEMO = [
    Page("welcome", "What is your age?", [("radio button", "12 years of age or younger")], "Next >",
         ["alt+3", ("focus", "push button", "Next >"), "Return"]),
    Page("location", "Registration Location",
         [("combo box", "Please indicate your location"), ("push button", "Privacy Statement")] + BUTTONS,
         "Next >",
         # Typed into the dropped list (another country first: the list starts at
         # the locale's); Tab keeps the entry it highlights and moves on.
         [("open", "combo box", "Please indicate your location"), ("type", "Canada"), ("pause", 0.8),
          ("type", "United States"), "Tab",
          ("focus", "push button", "Privacy Statement"), "Return"]),
    Page("privacy", "Quintarbel Demo Software's Data Privacy Policy",
         [("push button", "OK"), ("text", "Quintarbel Demo Software's Data Privacy Policy")], "OK",
         ["Escape"], owner="location"),
    Page("location again", "Registration Location", None, None, ["alt+n"]),
    Page("contact", "Your Contact Preferences",
         [("check box", "Your Contact Preferences, Email"), ("check box", "Your Contact Preferences, Mail"),
          ("check box", "Your Contact Preferences, Phone"), ("check box", "Other Valuable Products, Email"),
          ("check box", "Other Valuable Products, Mail"), ("check box", "Other Valuable Products, Phone")]
         + BUTTONS, "Next >",
         ["alt+p", ("focus", "check box", "Your Contact Preferences, Phone"), ("picture", "contact-phone"), "alt+p",
          "alt+n"]),
    Page("form", "Zip Code (required)", form_stops("combo box", "State (required)", "Zip Code (required)"), "Next >",
         # Next with nothing typed asks for the e-mail address first.
         ["Return"]),
    Page("e-mail question", "If you do not have an email address, please check the box below.",
         [("check box", "I don't have an email address."), ("push button", "OK")], "OK", ["Return"],
         title="Email Address", owner="form"),
    Page("form again", "Zip Code (required)", None, None,
         [("focus", "text", "Email Address"), ("type", "ada@example.com"), "alt+f", ("type", "Ada"), "alt+l",
          ("type", "Lovelace"), "alt+a", ("type", "12 Analytical Way"), "alt+t", ("type", "Springfield"),
          "alt+s", ("open", "combo box", "State (required)"), ("type", "Illinois"), "Tab",
          ("focus", "text", "Zip Code (required)"), ("type", "62701"), "alt+p", ("type", "2175550142"),
          "alt+g", ("open", "combo box", "My gender is"), ("picture", "gender-open"), ("type", "Female"), "Tab",
          ("focus", "push button", "Next >"),
          ("picture", "form-filled"), "Return"]),
    Page("questionnaire", "A Few Questions", survey_stops("Vexa Demo Editor"), "Next >",
         ["alt+h", ("type", "Web"), "alt+1", ("focus", "combo box", "Child 1, Gender"), ("type", "F"), "alt+d",
          ("focus", "text", "Child 1, Date of birth (MM/DD/YYYY)"), ("type", "03/15/2012"), "alt+n"]),
    Page("method", "Via Internet",
         [("push button", "Send Via Internet >"), ("push button", "Send Via Modem >"),
          ("push button", "Print Form >"), ("push button", "< Back"), ("push button", "Register Later")],
         "Send Via Internet >", ["Return"]),
    Page("thank you", "Congratulations", [("push button", "OK"), ("link", "Download your templates")], "OK",
         ["Tab", ("focus", "link", "Download your templates"), ("picture", "thank-you-link"), "space",
          ("opened", "https://www.example.com/vexa-demo/templates"), "alt+o"]),
    Page("final offer", None, [("push button", "Finish")], "Finish", ["Return"]),
]

# The second product: another maker's names, a right-to-left brand, combining
# letters, very long words; walked without a table of stops.
SECOND_PRODUCT = "Borealis Atlas\u0301 Pro"
SECOND_COMPANY = "Borealis Cartography Ltd."
SECOND_TITLE = "Registration for " + SECOND_PRODUCT
LONG_WORD = "Kartenprojektionsberechnungsprogrammbibliotheksverwaltungswerkzeug"

SECOND = [
    Page("welcome", "What is your age?", None, "Next >", ["alt+3", "Return"], title=SECOND_TITLE),
    Page("location", "Registration Location", None, "Next >", [("type", "Germany"), "Tab", "alt+n"],
         title=SECOND_TITLE),
    Page("contact", "Your Contact Preferences", None, "Next >", ["alt+n"], title=SECOND_TITLE),
    Page("form", "Postal Code (required)", None, "Next >",
         [("type", "nobody@example.com"), "alt+c", ("type", LONG_WORD), "alt+f", ("type", "Zo\u00eb"),
          "alt+l", ("type", "M\u00fcller"), "alt+a", ("type", "Hauptstra\u00dfe 1"), "alt+t", ("type", "Berlin"),
          "alt+o", ("type", "10115"), ("read back", "text", "Company, Organization, or School", LONG_WORD),
          ("read back", "text", "First Name (required)", "Zo\u00eb"),
          "Return"], title=SECOND_TITLE),
    Page("questionnaire", "A Few Questions", None, "Next >", ["alt+n"], title=SECOND_TITLE),
    Page("method", "Via Internet", None, None, ["Return"], title=SECOND_TITLE),
    Page("thank you", "Congratulations", None, "OK", ["alt+o"], title=SECOND_TITLE),
]


# ---------------------------------------------------------------- reading the tree
def state_of(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "vexa-register":
            return app
    return None


def windows():
    app = program()
    return [w for w in children(app) if w is not None] if app else []


def active_window():
    for window in windows():
        if state_of(window, pyatspi.STATE_ACTIVE):
            return window
    return None


def descendants(node, showing_only=True):
    found = []
    for child in children(node):
        if child is None:
            continue
        if showing_only and not state_of(child, pyatspi.STATE_SHOWING):
            continue
        found.append(child)
        found.extend(descendants(child, showing_only))
    return found


def stop_of(node):
    """The control a focused object stands for: an open list's entry is its list."""
    walk = node
    while walk is not None:
        try:
            if walk.getRoleName() == "combo box":
                return walk
            walk = walk.parent
        except Exception:
            break
    return node


def focused():
    window = active_window()
    if window is None:
        return None
    for node in descendants(window):
        if state_of(node, pyatspi.STATE_FOCUSED):
            return stop_of(node)
    return None


def describe(node):
    if node is None:
        return ("nothing", "")
    try:
        return (node.getRoleName(), node.name)
    except Exception:
        return ("gone", "")


def wait(predicate, what, timeout=8.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("waited in vain for " + what)


def keyboard_letters(text):
    """The text with the letters of a plain keyboard only (ë becomes e)."""
    decomposed = unicodedata.normalize("NFKD", text)
    return "".join(c for c in decomposed if ord(c) < 128)


def settle(before, timeout=2.0):
    """Where the focus is once it has left `before` (or stayed, when it has nowhere else to go)."""
    end = time.monotonic() + timeout
    now = describe(focused())
    while now == before and time.monotonic() < end:
        time.sleep(0.05)
        now = describe(focused())
    return now


# ---------------------------------------------------------------- the walk
class Walk:
    def __init__(self, session, product_folder, opened_file, pictures):
        self.session, self.product_folder = session, product_folder
        self.opened_file, self.pictures = opened_file, pictures
        self.failures = []
        self.chained = ARGS.product == "second"
        self.window_of = {}  # page name -> its window's extents, for the pages after it

    def fail(self, page, text):
        self.failures.append("%s: %s" % (page.name, text))
        print("FAIL %s: %s" % (page.name, text), flush=True)

    def arrive(self, page):
        def shown():
            window = active_window()
            if window is None or (page.title and window.name != page.title):
                return None
            if page.marker and not any(n.name == page.marker for n in descendants(window)):
                return None
            return window if focused() is not None else None
        return wait(shown, "page %s" % page.name, timeout=20)

    def check_names(self, page, window):
        for node in descendants(window):
            if not state_of(node, pyatspi.STATE_FOCUSABLE) or not state_of(node, pyatspi.STATE_SENSITIVE):
                continue
            role, name = describe(node)
            if role in ("list", "list item", "table cell", "scroll bar"):
                continue  # the dropped part of a list
            if not name.strip():
                self.fail(page, "a %s without a name" % role)
            elif re.match(r"^(list|field|control|button|check box|choice) \d+$", name):
                self.fail(page, "the %s %r is named by its id: it has no label" % (role, name))
            if re.search(r"[^.]\.\.(?!\.)", name):
                self.fail(page, "%r ends a name with a second full stop" % name)
            if role not in ("push button", "radio button", "check box", "combo box", "text", "link",
                            "password text", "entry"):
                self.fail(page, "%r has the role %s" % (name, role))

    def check_default(self, page, window):
        marked = [n.name for n in descendants(window)
                  if describe(n)[0] == "push button" and state_of(n, pyatspi.STATE_IS_DEFAULT)]
        if page.default is not None and marked != [page.default]:
            self.fail(page, "the button marked default is %s, not %r" % (marked, page.default))

    def check_stops(self, page):
        """Tab from the first focus round the page and back; every stop in order."""
        start = describe(focused())
        seen = [start]
        for _ in range(40):
            before = describe(focused())
            self.session.key("Tab")
            now = settle(before)
            if now == start:
                break
            seen.append(now)
        else:
            self.fail(page, "Tab never came back to %s: %s" % (start, seen))
            return
        if page.stops is not None and seen != page.stops:
            self.fail(page, "Tab reaches %s, expected %s" % (seen, page.stops))
        # Shift+Tab goes back: from the first stop to the last, and Tab forward again.
        if len(seen) > 1:
            self.session.key("shift+Tab")
            last = settle(start)
            if last != seen[-1]:
                self.fail(page, "Shift+Tab from %s reaches %s, not %s" % (start, last, seen[-1]))
            self.session.key("Tab")
            if settle(last) != start:
                self.fail(page, "Tab does not lead back to the first stop %s" % (start,))

    def check_place(self, page, window):
        """On X11: the page stands centred over the window it belongs to, as its transient."""
        if self.session.wayland:
            return
        from Xlib import display as xdisplay
        extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        mine = (extents.x, extents.y, extents.width, extents.height)
        self.window_of[page.name] = mine
        owner = self.window_of.get(page.owner)
        if owner is None and not self.chained:
            return
        connection = xdisplay.Display(self.session.display)
        try:
            transient = None
            above = False
            for child in connection.screen().root.query_tree().children:
                attributes = child.get_attributes()
                geometry = child.get_geometry()
                if attributes.map_state != 2:
                    continue
                if (geometry.x, geometry.y, geometry.width, geometry.height) == mine:
                    owner_window = child.get_wm_transient_for()
                    if owner_window is not None:
                        g = owner_window.get_geometry()
                        transient = (g.x, g.y, g.width, g.height)
                    states = child.get_full_property(connection.intern_atom("_NET_WM_STATE"), 0)
                    above = states is not None and connection.intern_atom("_NET_WM_STATE_ABOVE") in states.value
            if self.chained:
                # Started with /chained: the main window is minimised, so the page
                # stands alone, kept above other windows as its owner is.
                if not above:
                    self.fail(page, "started with /chained, its window is not kept above others")
                return
            if transient != owner:
                self.fail(page, "its window is a transient of %s, not of its owner at %s" % (transient, owner))
        finally:
            connection.close()
        centre = (mine[0] + mine[2] // 2, mine[1] + mine[3] // 2)
        owner_centre = (owner[0] + owner[2] // 2, owner[1] + owner[3] // 2)
        if abs(centre[0] - owner_centre[0]) > 2 or abs(centre[1] - owner_centre[1]) > 2:
            self.fail(page, "it stands at %s, not centred over its owner at %s" % (mine, owner))

    def press(self, page, keys):
        for key in keys:
            if isinstance(key, str):
                self.session.key(key)
                time.sleep(0.15)
                continue
            kind = key[0]
            if kind in ("type", "read back") and self.session.wayland:
                # Weston takes the X server's keymap once, as it starts; xdotool
                # types a letter the keymap lacks by remapping a key for a
                # moment, which weston never learns of. Those letters are typed
                # on X11 only.
                key = tuple(keyboard_letters(part) if isinstance(part, str) else part for part in key)
            if kind == "type":
                self.session.type(key[1])
                time.sleep(0.15)
            elif kind == "open":
                # The page drops a list open when it gets the focus; keys wait for it.
                # Weston opens no list that the user's own key did not open (a
                # list the page opens as it appears); typing still picks an entry.
                if self.session.wayland:
                    time.sleep(0.5)
                    continue

                def dropped():
                    node = focused()
                    return describe(node) == (key[1], key[2]) and state_of(node, pyatspi.STATE_EXPANDED)
                try:
                    wait(dropped, "the list %r to drop open" % key[2])
                except AssertionError:
                    self.fail(page, "the list %r did not drop open (the focus is on %s)" % (key[2], describe(focused())))
            elif kind == "pause":
                time.sleep(key[1])
            elif kind == "focus":
                try:
                    wait(lambda: describe(focused()) == (key[1], key[2]), "the focus on %s %r" % key[1:])
                except AssertionError:
                    self.fail(page, "the focus is on %s, not on %s" % (describe(focused()), key[1:]))
            elif kind == "picture":
                if self.pictures:
                    self.session.screenshot(os.path.join(self.pictures, key[1] + ".png"))
            elif kind == "opened":
                try:
                    wait(lambda: os.path.exists(self.opened_file), "the browser to be started")
                    with open(self.opened_file, encoding="utf-8") as opened:
                        target = opened.read().strip()
                    if target != key[1]:
                        self.fail(page, "the link opened %r, not %r" % (target, key[1]))
                except AssertionError:
                    self.fail(page, "the link started no browser")
            elif kind == "read back":
                field = [n for n in descendants(active_window()) if describe(n) == (key[1], key[2])]
                text = field[0].queryText().getText(0, -1) if field else None
                if text != key[3]:
                    self.fail(page, "%r holds %r, not what was typed (%r)" % (key[2], text, key[3]))

    def run(self, pages):
        self.window_of["main"] = None
        for window in windows():
            if window.name == "Please Complete Installation" and not self.session.wayland:
                e = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                self.window_of["main"] = (e.x, e.y, e.width, e.height)
        for page in pages:
            print("== %s (%.1f s)" % (page.name, time.monotonic() - STARTED), flush=True)
            try:
                window = self.arrive(page)
            except AssertionError as error:
                self.fail(page, str(error) + "; shown: %s" % [(w.name, describe(focused())) for w in windows()])
                return
            if page.stops is not None or ARGS.product == "second":
                self.check_names(page, window)
                self.check_default(page, window)
                self.check_place(page, window)
                self.check_stops(page)
                if self.pictures:
                    self.session.screenshot(os.path.join(self.pictures, page.name.replace(" ", "-") + ".png"))
            self.press(page, page.keys)


# ---------------------------------------------------------------- the product
def make_product(prefix, work, port, second):
    demo = os.path.join(prefix, "share", "vexa-registration", "demo")
    folder = os.path.join(work, "product")
    os.makedirs(folder)
    for name in os.listdir(demo):
        source = os.path.join(demo, name)
        if os.path.islink(source):
            os.symlink(os.path.realpath(source), os.path.join(folder, name))
        else:
            shutil.copy(source, folder)
    settings = os.path.join(folder, "vexa32.ini")
    with open(settings, encoding="utf-8") as file:
        text = file.read()
    text = re.sub(r"(?m)^URL=.*$", "URL=http://127.0.0.1:%d/cgi-bin/ipreg.exe" % port, text)
    if second:
        replacements = {
            "company": "Borealis Cartography Ltd.", "product": "Atlas", "Product Name": SECOND_PRODUCT,
            "Company Name": SECOND_COMPANY, "Brand Name": "\u0628\u0648\u0631\u064a\u0627\u0644\u064a\u0633",
            "Show AOL": "0", "reward title": "\u05de\u05ea\u05e0\u05d4 " + LONG_WORD,
            "reward text 1": LONG_WORD * 2, "url text": LONG_WORD,
        }
        for key, value in replacements.items():
            text = re.sub(r"(?m)^%s=.*$" % re.escape(key), lambda m, k=key, v=value: "%s=%s" % (k, v), text)
    with open(settings, "w", encoding="utf-8") as file:
        file.write(text)
    return folder


def start_receiver(prefix, work):
    log_path = os.path.join(work, "receiver.log")
    log = open(log_path, "wb")
    receiver = subprocess.Popen([os.path.join(prefix, "bin", "vexa_receiver"), "--listen", "127.0.0.1:0",
                                 "--db", os.path.join(work, "registrations.db")], stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True)
    log.close()

    def port():
        with open(log_path, encoding="utf-8", errors="replace") as text:
            found = re.search(r"listening on 127\.0\.0\.1:(\d+)", text.read())
        return int(found.group(1)) if found else None
    return receiver, wait(port, "the receiver to listen", timeout=20)


def stored_registrations(prefix, work):
    listed = subprocess.run([os.path.join(prefix, "bin", "vexa_receiver"), "--db",
                             os.path.join(work, "registrations.db"), "--list"], stdout=subprocess.PIPE, text=True)
    return [line for line in listed.stdout.splitlines() if line.strip()]


def main():
    global ARGS, pyatspi
    parser = argparse.ArgumentParser()
    parser.add_argument("prefix")
    parser.add_argument("work")
    parser.add_argument("--display", choices=["x11", "wayland"], default="x11")
    parser.add_argument("--product", choices=["demo", "second"], default="demo")
    parser.add_argument("--pictures", default="")
    ARGS = parser.parse_args()
    prefix = os.path.abspath(ARGS.prefix)
    work = os.path.abspath(ARGS.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if ARGS.pictures:
        os.makedirs(ARGS.pictures, exist_ok=True)

    session = Session(work, wayland=ARGS.display == "wayland")
    receiver = None
    app = None
    failures = []
    try:
        session.start()
        os.environ.update({"DISPLAY": session.display, "DBUS_SESSION_BUS_ADDRESS": session.bus,
                           "XDG_RUNTIME_DIR": session.runtime})
        import pyatspi as atspi
        pyatspi = atspi
        receiver, port = start_receiver(prefix, work)
        folder = make_product(prefix, work, port, ARGS.product == "second")

        # The user's browser: a stand-in on PATH that writes down what it was asked to open.
        opener_folder = os.path.join(work, "opener")
        os.makedirs(opener_folder)
        opened_file = os.path.join(work, "opened.txt")
        with open(os.path.join(opener_folder, "xdg-open"), "w") as opener:
            opener.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" > '%s'\n" % opened_file)
        os.chmod(os.path.join(opener_folder, "xdg-open"), 0o755)

        env = session.program_env()
        env["PATH"] = opener_folder + ":" + env["PATH"]
        env["VEXA_ROOT"] = os.path.join(work, "root")
        if session.wayland:
            env["WAYLAND_DEBUG"] = "client"
        # The second product is started as a product's installer chains it.
        switches = ["/chained"] if ARGS.product == "second" else []
        app = subprocess.Popen([os.path.join(folder, "vexa-register")] + switches, cwd=folder, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
        parents = []

        def read_errors():
            # Of the protocol's trace only what tells how windows belong together.
            with open(os.path.join(work, "program.log"), "wb") as log:
                for line in app.stderr:
                    if b"xdg_toplevel" in line and b"set_parent" in line:
                        parents.append(line)
                    elif b"] " not in line[:20] or b"wl_" not in line:
                        log.write(line)
        reader = threading.Thread(target=read_errors, daemon=True)
        reader.start()

        walk = Walk(session, folder, opened_file, ARGS.pictures)
        walk.run(DEMO if ARGS.product == "demo" else SECOND)
        failures.extend(walk.failures)
        try:
            status = app.wait(timeout=30)
            if status != 0:
                failures.append("the program ended with status %d" % status)
        except subprocess.TimeoutExpired:
            failures.append("the program did not end after the last page")
        reader.join(timeout=5)
        if session.wayland:
            # Every page and message over another window is its transient.
            owned = [line for line in parents if not line.rstrip().endswith(b"set_parent(nil)")]
            if len(owned) < 3:
                failures.append("weston was told of %d owned windows: %s" % (len(owned), parents))
        if not failures and len(stored_registrations(prefix, work)) != 1:
            failures.append("the receiver holds %s" % stored_registrations(prefix, work))
    except Exception as error:  # a broken desktop is a failure, never a pass
        failures.append("%s: %s" % (type(error).__name__, error))
    finally:
        if app is not None and app.poll() is None:
            os.killpg(app.pid, signal.SIGKILL)
            app.wait()
        if receiver is not None:
            receiver.terminate()
            receiver.wait()
        session.stop()
    for failure in failures:
        print("FAILED: " + failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    if not failures and not ARGS.pictures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
