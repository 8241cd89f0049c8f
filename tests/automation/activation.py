"""The real program started by a bus for its clients: activation.py PROGRAM SCENARIO.

A private bus of its own lists the service that PROGRAM -RegServer registered in a private
data folder; clients (gdbus for single calls, python3-dbus for sequences) start the program
through it. Exit status 0 when every check held.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import dbus

from lexara_client import SERVICE, Client, check

INTERFACES = ['ClassFactory', 'IApplication', 'IDTDElementBar', 'IDTDView', 'IDocument', 'IDocuments',
              'IFileItem', 'IFileItems', 'IListItem', 'IListItems', 'IListView', 'IPreview', 'IProjectFolder',
              'ISourceView', 'IToolBars', 'ITreeView', 'IUnknown', 'IXMLDOMDocument', 'IXMLDOMElement',
              'IXMLDOMNode', '_IApplicationEvents', '_IListViewEvents']


class PrivateBus:
    def __init__(self, program, home):
        self.home = home
        self.environment = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        for variable in ('XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'XDG_RUNTIME_DIR'):
            folder = os.path.join(home, variable)
            os.makedirs(folder, mode=0o700)
            self.environment[variable] = folder
        subprocess.run([program, '-RegServer'], env=self.environment, check=True, timeout=120)
        self.data = self.environment['XDG_DATA_HOME']
        # Other users may reach the socket (and are refused by the program, not the bus).
        os.chmod(home, 0o711)
        self.address = 'unix:path=' + os.path.join(home, 'bus')
        config = os.path.join(home, 'bus.conf')
        with open(config, 'w') as file:
            file.write(f'<busconfig><type>session</type><listen>{self.address}</listen>'
                       f'<servicedir>{self.data}/dbus-1/services</servicedir><auth>EXTERNAL</auth>'
                       '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>'
                       '<allow own="*"/><allow user="*"/></policy>'
                       '</busconfig>')
        # The program the bus starts inherits this environment: private folders, offscreen.
        self.daemon = subprocess.Popen(['dbus-daemon', '--config-file=' + config, '--nofork', '--print-address'],
                                       env=self.environment, stdout=subprocess.PIPE)
        self.daemon.stdout.readline()
        self.pids = []

    def gdbus(self, *arguments):
        done = subprocess.run(['gdbus', 'call', '--address', self.address, *arguments], capture_output=True,
                              text=True, timeout=120)
        return done.stdout.strip(), done.stderr.strip()

    def gdbus_as(self, uid, *arguments):
        done = subprocess.run(['setpriv', f'--reuid={uid}', f'--regid={uid}', '--clear-groups', 'gdbus', 'call',
                               '--address', self.address, *arguments], capture_output=True, text=True, timeout=120,
                              env={'PATH': os.environ['PATH'], 'HOME': '/'})
        return done.stdout.strip(), done.stderr.strip()

    def start_program(self):
        """Starts the program without making an object, and gives its process id."""
        self.gdbus('--dest', SERVICE, '--object-path', '/Lexara', '--method', 'org.freedesktop.DBus.Peer.Ping')
        reply, _ = self.gdbus('--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus',
                              '--method', 'org.freedesktop.DBus.GetConnectionUnixProcessID', SERVICE)
        pid = int(reply.strip('(),').split()[-1])
        self.pids.append(pid)
        return pid

    def log(self):
        with open(os.path.join(self.data, 'Halvery', 'Lexara', 'Lexara.log'), errors='replace') as file:
            return file.read()

    def close(self):
        for pid in self.pids:
            if running(pid):
                os.kill(pid, signal.SIGKILL)
        self.daemon.kill()
        self.daemon.wait()


def running(pid):
    try:
        with open(f'/proc/{pid}/stat') as stat:
            return stat.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except FileNotFoundError:
        return False


def ends_within(pid, seconds):
    deadline = time.monotonic() + seconds
    while running(pid) and time.monotonic() < deadline:
        time.sleep(0.1)
    return not running(pid)


# Well below the time after which an unused program ends anyway.
PROMPTLY = 5


def registration(bus):
    folder = os.path.join(bus.data, 'dbus-1', 'interfaces')
    check(sorted(os.listdir(folder)), sorted(f'Lexara.Auto.{name}.xml' for name in INTERFACES), 'interface files')
    with open(os.path.join(folder, 'Lexara.Auto.IDTDElementBar.xml')) as file:
        check('dual, oleautomation, nonextensible' in file.read(), True, 'IDTDElementBar attributes')


def gdbus_single_calls(bus):
    pid = bus.start_program()
    check(bus.gdbus('--dest', SERVICE, '--object-path', '/Lexara', '--method',
                    'Lexara.Auto.ClassFactory.CreateInstance'), ("(objectpath '/Lexara/App1',)", ''), 'CreateInstance')
    # gdbus left the bus with its Application: the next one has a new serial, the old path is gone.
    _, error = bus.gdbus('--dest', SERVICE, '--object-path', '/Lexara/App1', '--method',
                         'Lexara.Auto.IApplication.get_Title')
    check('UnknownObject' in error or not running(pid), True, 'a stale path: ' + error)
    check(ends_within(pid, PROMPTLY), True, 'the program ends with its last object')


def release_ends_program(bus):
    pid = bus.start_program()
    client = Client(dbus.bus.BusConnection(bus.address))
    docs = client.documents()
    check(int(docs.get_Count()), 0, 'Count')
    held = [str(client.app.get_ProjectFolder()), str(client.app.get_Documents())]
    for path in [client.app_path] + held[:-1]:
        client.release(path)
    time.sleep(1)
    check(running(pid), True, 'the program runs while the client holds Documents')
    client.release(held[-1])
    check(ends_within(pid, PROMPTLY), True, 'the program ends after the last Release')
    check('Automation objects released: ending' in bus.log(), True, 'log')


def disconnect_ends_program(bus):
    pid = bus.start_program()
    connection = dbus.bus.BusConnection(bus.address)
    client = Client(connection)
    client.documents().get__NewEnum()
    client.app.get_DTDElementBar()
    connection.close()
    check(ends_within(pid, PROMPTLY), True, 'the program ends when its client leaves the bus')


def shown_program_stays(bus):
    pid = bus.start_program()
    client = Client(dbus.bus.BusConnection(bus.address))
    client.app.put_Visible(dbus.Int16(-1))
    client.release(client.app_path)
    time.sleep(2)
    check(running(pid), True, 'a program the user sees keeps running')


def exit_waits_for_release(bus):
    pid = bus.start_program()
    client = Client(dbus.bus.BusConnection(bus.address))
    client.app.put_Visible(dbus.Int16(-1))
    # Exit closes the window as the user's close does; the client's objects keep the program.
    client.app.Exit()
    time.sleep(1)
    check(running(pid), True, 'the program runs while the client holds its objects')
    check(int(client.app.get_Visible()), 0, 'Visible after Exit')
    documents = str(client.app.get_Documents())
    check(int(client.object(documents, 'IDocuments').get_Count()), 0, 'Count after Exit')
    client.release(client.app_path)
    client.release(documents)
    check(ends_within(pid, PROMPTLY), True, 'the program ends after the last Release')


def other_user_refused(bus):
    bus.start_program()
    client = Client(dbus.bus.BusConnection(bus.address))
    documents = str(client.app.get_Documents())
    introspect = 'org.freedesktop.DBus.Introspectable.Introspect'
    nobody = 65534
    # Introspection tells what objects there are and what is open, the properties interface which
    # interfaces an object has: refused like every call.
    get_all = ('org.freedesktop.DBus.Properties.GetAll', 'Lexara.Auto.IApplication')
    for path, method in (('/Lexara', ('Lexara.Auto.ClassFactory.CreateInstance',)), ('/Lexara', (introspect,)),
                         (client.app_path, (introspect,)), (documents, (introspect,)), (client.app_path, get_all),
                         (client.app_path, ('Lexara.Auto.IApplication.get_Title',))):
        _, error = bus.gdbus_as(nobody, '--dest', SERVICE, '--object-path', path, '--method', *method)
        check('AccessDenied' in error and 'only from its own user' in error, True,
              f'{method} on {path} for another user: {error}')
    # Our own user reads them.
    for path, expected in (('/Lexara', 'interface name="Lexara.Auto.ClassFactory"'),
                           (client.app_path, 'node name="Documents"')):
        reply, error = bus.gdbus('--dest', SERVICE, '--object-path', path, '--method', introspect)
        check(expected in reply.replace('\\"', '"'), True, f'Introspect of {path}: {reply} {error}')


# A client in a process of its own: it makes a modified document in the hidden editor and waits.
DYING_CLIENT = """
import sys, time, dbus
from lexara_client import Client
client = Client(dbus.bus.BusConnection(sys.argv[1]))
client.documents().Add(1)
print('READY', flush=True)
time.sleep(600)
"""


def killed_client_ends_hidden_editor(bus):
    pid = bus.start_program()
    client = subprocess.Popen([sys.executable, '-c', DYING_CLIENT, bus.address], stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, PYTHONPATH=os.path.dirname(os.path.abspath(__file__))))
    try:
        check(client.stdout.readline().strip(), 'READY', 'the client made its document')
    finally:
        client.kill()
        client.wait()
    # Nobody ever saw the document: the editor ends without asking about it.
    check(ends_within(pid, PROMPTLY), True, 'the hidden editor ends after its client died')
    check('Automation objects released: ending' in bus.log(), True, 'log')


if __name__ == '__main__':
    program, scenario = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as home:
        private_bus = PrivateBus(program, home)
        try:
            globals()[scenario](private_bus)
        except (AssertionError, dbus.DBusException) as error:
            print(f'{scenario}: {error}', file=sys.stderr)
            sys.exit(1)
        finally:
            private_bus.close()
