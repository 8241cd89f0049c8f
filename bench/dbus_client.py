"""The round trip of a python3-dbus client, as a user's script makes it.

dbus_client.py ADDRESS APPLICATION CALLS ROUNDS: the microseconds per get_Title call of the
Application object and per Peer.Ping of the bus daemon, alternated over the rounds, printed
as two numbers on one line.
"""
import sys
import time

import dbus


def per_call(call, calls):
    start = time.perf_counter()
    for _ in range(calls):
        call()
    return (time.perf_counter() - start) * 1e6 / calls


def main():
    address, application, calls, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    bus = dbus.bus.BusConnection(address)
    app = dbus.Interface(bus.get_object('Lexara.Application', application, introspect=False),
                         'Lexara.Auto.IApplication')
    peer = dbus.Interface(bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus', introspect=False),
                          'org.freedesktop.DBus.Peer')
    app.get_Title()
    title = ping = 0.0
    for _ in range(rounds):
        title += per_call(app.get_Title, calls // rounds) / rounds
        ping += per_call(peer.Ping, calls // rounds) / rounds
    print(f'{title:.1f} {ping:.1f}')


if __name__ == '__main__':
    main()
