#!/usr/bin/env python3
"""The editor started on a file far larger than it can hold, as a user starts it: `lexara big.xml`
on a sparse file of GIGABYTES (default 4), shown on a private X server (Xvfb). Prints the seconds
until a message window shows, the editor's peak resident memory until then and two seconds after,
and whether it still runs then; next to xmllint --noout on the same file.

usage: hugefile.py LEXARA_PROGRAM [GIGABYTES]
"""
import os
import subprocess
import sys
import tempfile
import time


def status_kib(pid, field):
    try:
        with open(f'/proc/{pid}/status') as status:
            for line in status:
                if line.startswith(field + ':'):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def dialog_shown(display):
    """Whether a top-level window of the dialog type is mapped on the display."""
    env = dict(os.environ, DISPLAY=display)
    tree = subprocess.run(['xwininfo', '-root', '-children'], env=env, capture_output=True, text=True).stdout
    for line in tree.splitlines():
        words = line.split()
        if not words or not words[0].startswith('0x'):
            continue
        kind = subprocess.run(['xprop', '-id', words[0], '_NET_WM_WINDOW_TYPE'], env=env, capture_output=True,
                              text=True).stdout
        if '_NET_WM_WINDOW_TYPE_DIALOG' not in kind:
            continue
        state = subprocess.run(['xwininfo', '-id', words[0]], env=env, capture_output=True, text=True).stdout
        if 'IsViewable' in state:
            return True
    return False


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    gigabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 4
    with tempfile.TemporaryDirectory() as folder:
        big = os.path.join(folder, 'big.xml')
        with open(big, 'wb') as file:
            file.truncate(int(gigabytes * (1 << 30)))
        display = ':%d' % (90 + os.getpid() % 100)
        server = subprocess.Popen(['Xvfb', display, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                                  stderr=subprocess.DEVNULL)
        time.sleep(1)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM='xcb', XDG_CONFIG_HOME=folder,
                   XDG_DATA_HOME=folder, HOME=folder)
        try:
            started = time.monotonic()
            editor = subprocess.Popen([program, big], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shown = None
            peak = 0
            while time.monotonic() - started < 120 and editor.poll() is None:
                peak = max(peak, status_kib(editor.pid, 'VmHWM'))
                if dialog_shown(display):
                    shown = time.monotonic() - started
                    break
                time.sleep(0.05)
            time.sleep(2)
            alive = editor.poll() is None
            later = status_kib(editor.pid, 'VmHWM') if alive else peak
            print('file: %.1f GB, sparse' % gigabytes)
            print('%-36s %s' % ('editor: message window after', '%.2f s' % shown if shown else 'none within 120 s'))
            print('%-36s %.1f MiB, %.1f MiB two seconds later' % ('editor: peak resident memory', peak / 1024,
                                                                   later / 1024))
            print('%-36s %s' % ('editor: running after the message', 'yes' if alive else 'no (%s)' % editor.returncode))
            if alive:
                editor.terminate()
                editor.wait()
        finally:
            server.terminate()
            server.wait()
        started = time.monotonic()
        lint = subprocess.Popen(['xmllint', '--noout', big], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        peak = 0
        while lint.poll() is None:
            peak = max(peak, status_kib(lint.pid, 'VmHWM'))
            time.sleep(0.01)
        print('%-36s %.2f s, exit %d, peak resident memory %.1f MiB' %
              ('xmllint --noout', time.monotonic() - started, lint.returncode, peak / 1024))

main()
