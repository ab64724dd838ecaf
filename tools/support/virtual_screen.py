#!/usr/bin/python3
"""A virtual X server (Xvfb) of its own for one run of the program.

    tools/support/virtual_screen.py WIDTHxHEIGHT AUTHORITY COMMAND [ARGUMENT...]

runs COMMAND on a fresh server of that screen size, the server's cookie in the
file AUTHORITY, and exits with COMMAND's status; the scenario and random runs
import start_screen and stop_screen. The server is started and stopped here
rather than by xvfb-run, whose clean-up now and then failed under a full
parallel suite ("problem while cleaning up temporary directory", status 5)
after the program itself had passed.
"""
import os
import random
import secrets
import subprocess
import sys


def start_screen(screen, authority):
    """Starts Xvfb with a screen of `screen` ("1366x768") on a display of its own,
    its cookie in the file `authority`; returns the server and its display. A
    random display number keeps parallel runs apart; one whose server does not
    come up (the number taken by another run) is given up for the next."""
    cookie = secrets.token_hex(16)
    for _ in range(50):
        number = 100 + random.randrange(20000)
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        display = ":%d" % number
        subprocess.run(["xauth", "-f", authority, "add", display, ".", cookie], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The server writes its display number to the pipe once it takes
        # clients; one that ends first closes the pipe with nothing written.
        ready, written = os.pipe()
        server = subprocess.Popen(["Xvfb", display, "-displayfd", str(written), "-screen", "0",
                                   "%sx24" % screen, "-nolisten", "tcp", "-auth", authority],
                                  pass_fds=(written,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(written)
        with os.fdopen(ready) as pipe:
            answer = pipe.readline().strip()
        if answer:
            return server, display
        server.wait()
        subprocess.run(["xauth", "-f", authority, "remove", display],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sys.exit("virtual screen: no X server could be started (Xvfb)")


def stop_screen(server):
    server.terminate()
    try:
        server.wait(timeout=30)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def run_on_screen(screen, authority, command, **options):
    """Runs `command` (subprocess.run's options) on a server of its own; its status."""
    server, display = start_screen(screen, authority)
    try:
        env = dict(options.pop("env", None) or os.environ, DISPLAY=display,
                   XAUTHORITY=authority)
        return subprocess.run(command, env=env, **options).returncode
    finally:
        stop_screen(server)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: virtual_screen.py WIDTHxHEIGHT AUTHORITY COMMAND [ARGUMENT...]")
    return run_on_screen(sys.argv[1], sys.argv[2], sys.argv[3:])


if __name__ == "__main__":
    sys.exit(main())
