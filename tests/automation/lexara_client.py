"""A client of the editor's automation objects over python3-dbus, as a stock script would be.

check(), failure() and the Client class are shared by the scenario scripts; a failed check
raises AssertionError with what was expected and what came.
"""
import dbus

SERVICE = 'Lexara.Application'
FAILED = 'org.freedesktop.DBus.Error.Failed'
INVALID_ARGS = 'org.freedesktop.DBus.Error.InvalidArgs'
NOTHING = '/'
# Calls that may run the editor's own dialogs wait for them (an hour stands for ever).
NO_TIMEOUT = 3600


def check(actual, expected, what):
    if actual != expected:
        raise AssertionError(f'{what}: expected {expected!r}, got {actual!r}')


def failure(call, *args, **options):
    """The (error name, text) a call answers; AssertionError when it succeeds."""
    try:
        result = call(*args, **options)
    except dbus.DBusException as error:
        return error.get_dbus_name(), error.get_dbus_message() or ''
    raise AssertionError(f'{call} succeeded with {result!r}; a failure was expected')


def check_failure(expected_name, expected_text, call, *args, **options):
    check(failure(call, *args, **options), (expected_name, expected_text), f'error of {call}')


class Client:
    """One connection holding one Application object."""

    def __init__(self, bus):
        self.bus = bus
        self.app_path = str(self.factory().CreateInstance(timeout=NO_TIMEOUT))
        self.app = self.object(self.app_path, 'IApplication')

    def factory(self):
        return self.object('/Lexara', 'ClassFactory')

    def object(self, path, interface):
        proxy = self.bus.get_object(SERVICE, str(path), introspect=False)
        return dbus.Interface(proxy, 'Lexara.Auto.' + interface)

    def release(self, path):
        self.object(path, 'IUnknown').Release()

    def documents(self):
        return self.object(self.app.get_Documents(), 'IDocuments')

    def open(self, path):
        return str(self.documents().Open(path, timeout=NO_TIMEOUT))

    def document(self, path):
        return self.object(path, 'IDocument')

    def node(self, path, interface='IXMLDOMNode'):
        """A node object of a document's DOM; IXMLDOMElement for the attribute members."""
        return self.object(path, interface)
