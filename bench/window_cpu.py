#!/usr/bin/env python3
"""The window's CPU use on the idle menu and in a paused game, under an Xvfb of its own.

For each screen it starts the program in a window, reaches the screen with an input script, lets it
settle, then reads the process's user and system time from /proc/PID/stat (all its threads, Mesa's
included) and the X server's, over a measured stretch of wall time. The script quits the game after
the stretch; its tree dump shows that the screen was the one meant, and a build that says how many
frames it drew (the "window:" log line) has that figure printed too.

    bench/window_cpu.py build/desktop/wobblet                     # the default renderer
    bench/window_cpu.py build/desktop/wobblet --renderer sdl
    bench/window_cpu.py ../old/build/desktop/wobblet              # another build, even one without --renderer

Figures are percent of one core; 100 is one core busy all the time.
"""

import argparse
import json
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

FPS = 60
CLASSIC_BUTTON = (55, 312)  # design units, origin bottom-left
PAUSE_BUTTON = (30, 85)


def cpu_ticks(pid):
    """utime + stime of a process, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        text = stat.read()
    # The command name may hold spaces: the fields after it follow the last ')'.
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        sys.exit("window_cpu: Xvfb did not start")
    return server, ":" + number


def input_script(screen, quit_frame):
    lines = []
    if screen == "paused":
        lines.append(f"30 tap {CLASSIC_BUTTON[0]} {CLASSIC_BUTTON[1]}")
        lines.append(f"150 tap {PAUSE_BUTTON[0]} {PAUSE_BUTTON[1]}")
    lines.append(f"{quit_frame} quit")
    return "\n".join(lines) + "\n"


def classes_in(tree):
    found = {tree.get("class")}
    for child in tree.get("children", []):
        found |= classes_in(child)
    return found


EXPECTED = {"menu": "WobbletMenu", "paused": "WobbletOption"}


def measure(args, display, server, screen, work):
    quit_frame = int((args.settle + args.seconds + 3) * FPS)
    script = work / f"{screen}.txt"
    script.write_text(input_script(screen, quit_frame))
    log, tree = work / f"{screen}.log", work / f"{screen}.json"
    command = [args.program, "--data-dir", str(work / "data"), "--input", str(script), "--log", str(log),
               "--dump-tree", str(tree)]
    if args.renderer:
        command += ["--renderer", args.renderer]
    env = dict(os.environ, DISPLAY=display)
    game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        time.sleep(args.settle)
        if game.poll() is not None:
            sys.exit(f"window_cpu: the game ended early: {game.stderr.read()}")
        game_before, server_before, start = cpu_ticks(game.pid), cpu_ticks(server.pid), time.monotonic()
        time.sleep(args.seconds)
        game_after, server_after, wall = cpu_ticks(game.pid), cpu_ticks(server.pid), time.monotonic() - start
        if game.poll() is not None:
            sys.exit("window_cpu: the game ended during the measurement; its frames run slower than "
                     f"{FPS} a second; give a longer --settle")
        game.wait(timeout=120)
    finally:
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)
            game.wait()
    classes = classes_in(json.loads(tree.read_text())) if tree.exists() else set()
    if EXPECTED[screen] not in classes:
        sys.exit(f"window_cpu: the {screen} run did not end on {EXPECTED[screen]}; see {log}")
    ticks = os.sysconf("SC_CLK_TCK")
    drawn = re.findall(r"window: .*", log.read_text())
    renderer = re.findall(r"renderer: .*", log.read_text())
    return (100 * (game_after - game_before) / ticks / wall, 100 * (server_after - server_before) / ticks / wall,
            renderer[-1] if renderer else "", drawn[-1] if drawn else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="the wobblet program to measure")
    parser.add_argument("--renderer", choices=["gles", "sdl"], help="passed on to the program")
    parser.add_argument("--screens", default="menu,paused", help="which screens, comma-separated")
    parser.add_argument("--settle", type=float, default=6, help="seconds from start to the measurement")
    parser.add_argument("--seconds", type=float, default=20, help="seconds measured")
    parser.add_argument("--repeat", type=int, default=3, help="runs per screen")
    args = parser.parse_args()

    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory(prefix="wobblet-cpu-") as directory:
            work = Path(directory)
            for screen in args.screens.split(","):
                if screen not in EXPECTED:
                    sys.exit(f"window_cpu: unknown screen '{screen}' (menu or paused)")
                games, servers = [], []
                for run in range(args.repeat):
                    game, xserver, renderer, drawn = measure(args, display, server, screen, work)
                    games.append(game)
                    servers.append(xserver)
                    print(f"{screen} run {run + 1}: game {game:.1f} %, X server {xserver:.1f} %"
                          + (f"; {renderer}" if renderer else "") + (f"; {drawn}" if drawn else ""),
                          flush=True)
                print(f"{screen}: game {min(games):.1f} to {max(games):.1f} % (median "
                      f"{statistics.median(games):.1f}), X server {min(servers):.1f} to {max(servers):.1f} %",
                      flush=True)
    finally:
        server.terminate()
        server.wait()
    print(f"load average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
