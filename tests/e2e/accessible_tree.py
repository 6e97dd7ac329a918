#!/usr/bin/python3
"""The board as a screen reader reads it, through AT-SPI.

    dbus-run-session -- accessible_tree.py GAME BUS_LAUNCHER [--english]

Run on a private session bus (dbus-run-session gives one): starts a private
Xvfb, the accessibility bus with its registry (BUS_LAUNCHER: at-spi2-core's
at-spi-bus-launcher), and the game with Qt's AT-SPI
bridge on; then deals (Backspace), asks for a hint (H) and turns the hinted
group once more (Delete), reading the tree each time with pyatspi as a screen
reader would, and prints it. Ctrl+Q ends the game, which must exit with 0.
Exits 0 when every reading is as expected, 1 with the reasons otherwise.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PATIENCE = 20.0  # seconds; an ASan build starts slowly

game_path, bus_launcher = sys.argv[1], sys.argv[2]
english = "--english" in sys.argv[3:]
problems = []
heard = []


def wait_for(what, condition):
    end = time.monotonic() + PATIENCE
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            value = condition()
        except Exception:  # the tree is being rebuilt under us
            value = None
        if value:
            return value
        time.sleep(0.05)
    problems.append("timed out waiting for " + what)
    return None


def find_board():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Vuvoza":
            found = pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
            if found is not None:
                return found
    return None


def reading(board):
    """The board's children as (role, name, value, focused)."""
    out = []
    for child in board:
        value = None
        try:
            value = child.queryValue().currentValue
        except NotImplementedError:
            pass
        focused = child.getState().contains(pyatspi.STATE_FOCUSED)
        out.append((child.getRoleName(), child.name, value, focused))
    return out


def show(title, board, rows):
    print(f"--- {title}: {board.getRoleName()} '{board.name}'"
          + (f" ({board.description})" if board.description else ""))
    for role, name, value, focused in rows:
        extra = (f" = {value:g}" if value is not None else "") + (" [focused]" if focused else "")
        print(f"    {role} '{name}'{extra}")


if english:
    tile = re.compile(r"^(\d+), (home|belongs to row (\d))$")
    group = re.compile(r"^Selected group: (\d+), (\d+), (\d+), (\d+), (\d+), (\d+)$")
    rows7, moves, none_selected = "Board of 7 rows", "Moves", "No group selected"
    environment = {"LANG": "en_GB.UTF-8", "LC_ALL": "", "LANGUAGE": ""}
else:
    tile = re.compile(r"^(\d+)、(定位置|(\d) 段目のタイル)$")
    group = re.compile(r"^選んだ組: (\d+), (\d+), (\d+), (\d+), (\d+), (\d+)$")
    rows7, moves, none_selected = "7 段の盤", "手数", "選択なし"
    environment = {"LC_ALL": "C.UTF-8", "LANGUAGE": ""}


def check_board(rows, expected_moves):
    if len(rows) != 30:
        problems.append(f"{len(rows)} children, not the counter, the group and 28 tiles")
        return
    role, name, value, _ = rows[0]
    if name != moves or value != expected_moves:
        problems.append(f"counter reads '{name}' = {value}, not {moves} = {expected_moves}")
    numbers = []
    for index, (role, name, value, _) in enumerate(rows[2:]):
        m = tile.match(name)
        if role != "table cell" or not m:
            problems.append(f"tile {index} reads {role} '{name}'")
            continue
        numbers.append(int(m.group(1)))
        row = next(r for r in range(7) if r * (r + 1) // 2 <= index < (r + 1) * (r + 2) // 2)
        home_row = next(r for r in range(7) if r * (r + 1) // 2 < int(m.group(1)) <= (r + 1) * (r + 2) // 2)
        at_home = m.group(3) is None
        if at_home != (int(m.group(1)) == index + 1) or (not at_home and int(m.group(3)) != home_row + 1):
            problems.append(f"tile {index} (row {row + 1}) reads '{name}'")
    if sorted(numbers) != list(range(1, 29)):
        problems.append(f"the tiles are not 1 to 28 once each: {numbers}")


def threads(process):
    """What each thread of a process that keeps the test waiting is doing."""
    try:
        return subprocess.run(["gdb", "-batch", "-nx", "-p", str(process.pid), "-ex",
                               "thread apply all bt"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, timeout=60).stdout
    except (OSError, subprocess.TimeoutExpired):
        return "(gdb could not tell)"


def on_event(event):
    heard.append((event.type, event.source.name if event.source else ""))


with tempfile.TemporaryDirectory() as home:
    os.makedirs(os.path.join(home, "run"), mode=0o700)
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x600x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd])
    os.close(write_fd)
    # Xvfb writes the number and the newline in two writes, and dies if the
    # pipe is closed in between: read to the newline (or its end).
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    display = ":" + number.decode().strip()
    os.close(read_fd)
    # The accessibility bus's socket goes into the scratch home too.
    private = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    bus = subprocess.Popen([bus_launcher, "--launch-immediately"],
                           env=private)
    env = dict(private, DISPLAY=display, QT_QPA_PLATFORM="xcb", WAYLAND_DISPLAY="",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               # the session bus and the accessibility libraries keep memory
               # to the end of the process; the game's own leaks are the
               # other tests' business
               ASAN_OPTIONS="detect_leaks=0", **environment)
    game = subprocess.Popen([game_path], env=env)
    xenv = dict(os.environ, DISPLAY=display)

    def key(k):
        subprocess.run(["xdotool", "key", k], env=xenv, check=True, timeout=PATIENCE)

    try:
        for kind in ("object:state-changed:focused", "object:property-change:accessible-name",
                     "object:property-change:accessible-value"):
            pyatspi.Registry.registerEventListener(on_event, kind)
        board = wait_for("the board in the tree", find_board)
        if board is None:
            problems.append("the game's threads then:\n" + threads(game))
        # No window manager: the keys go to the window given the focus here.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vuvoza$",
                        "windowfocus", "--sync"], env=xenv, check=True, timeout=PATIENCE)
        if board is not None:
            # The pointer off the board: a deal selects the group under a
            # resting pointer, and the first reading is of no selection.
            subprocess.run(["xdotool", "mousemove", "0", "0"], env=xenv, check=True,
                           timeout=PATIENCE)
            key("BackSpace")
            rows = wait_for("the dealt board",
                            lambda: board.name == rows7 and reading(board)[2:] and reading(board))
            if rows:
                show("after the deal", board, rows)
                check_board(rows, 0)
                if rows[1][1] != none_selected:
                    problems.append(f"with nothing selected the group reads '{rows[1][1]}'")

            heard.clear()
            key("h")
            rows = wait_for("the hint's turn", lambda: reading(board)[0][2] == 1 and reading(board))
            if rows:
                show("after a hint", board, rows)
                check_board(rows, 1)
                if not group.match(rows[1][1]) or not rows[1][3]:
                    problems.append(f"the hinted group reads '{rows[1][1]}', focused {rows[1][3]}")
                # The events travel through the registry on their own: a
                # reading of the tree may come before them.
                if not wait_for("a focus event for the selected group", lambda: any(
                        t.startswith("object:state-changed:focused") and group.match(n)
                        for t, n in heard)):
                    problems.append(f"no focus event for the selected group among {heard}")
                if not wait_for("a value event for the counter", lambda: any(
                        t == "object:property-change:accessible-value" for t, _ in heard)):
                    problems.append(f"no value event for the counter among {heard}")

            before = rows[1][1] if rows else ""
            key("Delete")
            rows = wait_for("the turn", lambda: reading(board)[0][2] == 2 and reading(board))
            if rows:
                show("after a turn", board, rows)
                check_board(rows, 2)
                if rows[1][1] == before or not group.match(rows[1][1]):
                    problems.append(f"the turned group reads '{rows[1][1]}' (before: '{before}')")
        key("ctrl+q")
        try:
            status = game.wait(PATIENCE)
            if status != 0:
                problems.append(f"the game ended with status {status}")
        except subprocess.TimeoutExpired:
            problems.append("Ctrl+Q did not end the game; its threads:\n" + threads(game))
    finally:
        # The bus launcher takes its bus down with it on SIGTERM.
        for p in (game, bus, xvfb):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

for p in problems:
    print("PROBLEM:", p)
sys.exit(1 if problems else 0)
