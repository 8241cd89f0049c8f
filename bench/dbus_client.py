"""The round trip of a python3-dbus client, as a user's script makes it.

dbus_client.py ADDRESS APPLICATION BARE_SERVICE CALLS ROUNDS: microseconds per call, each the
median of alternated rounds, printed on one line: get_Title of the Application object through
one proxy made once, Peer.Ping of the bus daemon, get_Title of a bare QtDBus server, and
get_Title through a proxy made for every call (bus.get_object, which asks the bus for the
editor's name and reads the object's interface description).
"""
import statistics
import sys
import time

import dbus

SERVICE = 'Lexara.Application'


def per_call(call, calls):
    start = time.perf_counter()
    for _ in range(calls):
        call()
    return (time.perf_counter() - start) * 1e6 / calls


def main():
    address, application, bare_service = sys.argv[1:4]
    calls, rounds = int(sys.argv[4]), int(sys.argv[5])
    bus = dbus.bus.BusConnection(address)
    app = dbus.Interface(bus.get_object(SERVICE, application, introspect=False), 'Lexara.Auto.IApplication')
    peer = dbus.Interface(bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus', introspect=False),
                          'org.freedesktop.DBus.Peer')
    bare = dbus.Interface(bus.get_object(bare_service, '/Bare', introspect=False), 'Bench.Bare')

    def proxy_per_call():
        bus.get_object(SERVICE, application).get_Title(dbus_interface='Lexara.Auto.IApplication')

    kinds = (app.get_Title, peer.Ping, bare.get_Title, proxy_per_call)
    for call in kinds:
        call()
    # A proxy made per call is slow: fewer calls keep the rounds alike in length.
    per_round = (calls // rounds, calls // rounds, calls // rounds, max(1, calls // rounds // 4))
    figures = [[] for _ in kinds]
    for _ in range(rounds):
        for call, count, figure in zip(kinds, per_round, figures):
            figure.append(per_call(call, count))
    print(' '.join(f'{statistics.median(figure):.1f}' for figure in figures))


if __name__ == '__main__':
    main()
