"""A desktop portal offering org.freedesktop.portal.GlobalShortcuts, as a
python3-dbusmock template for the tests: sessions and bindings are answered
through request objects as the real portal answers them, every call is in
dbusmock's log, and the tests press a bound shortcut with the mock-only
method Press(shortcut_id), which emits Activated on the latest session.
Parameter "refuse": BindShortcuts answers 1 (the user said no).
"""

import dbus
import dbusmock
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.refuse = bool(parameters.get('refuse', False))
    mock.sessions = []
    mock.AddProperties(MAIN_IFACE, {'version': dbus.UInt32(1)})


def _sender_element(sender):
    return sender[1:].replace('.', '_')


def _answer(mock, sender, options, response, results):
    token = str(options.get('handle_token', 'request%d' % len(mock.sessions)))
    path = '%s/request/%s/%s' % (MAIN_OBJ, _sender_element(sender), token)
    mock.AddObject(path, REQUEST_IFACE, {}, [])

    def respond():
        dbusmock.get_object(path).EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                             [dbus.UInt32(response), results])
        return False
    # After the method's own reply, as the portal does.
    GLib.timeout_add(20, respond)
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender):
    token = str(options.get('session_handle_token', 'session%d' % len(self.sessions)))
    session = '%s/session/%s/%s' % (MAIN_OBJ, _sender_element(sender), token)
    self.AddObject(session, SESSION_IFACE, {}, [('Close', '', '', '')])
    self.sessions.append(session)
    return _answer(self, sender, options, 0, {'session_handle': dbus.String(session, variant_level=1)})


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o', sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
    if self.refuse:
        return _answer(self, sender, options, 1, {})
    bound = dbus.Array([dbus.Struct((s[0], {'description': s[1].get('description', ''),
                                             'trigger_description': s[1].get('preferred_trigger', '')}))
                        for s in shortcuts], signature='(sa{sv})')
    return _answer(self, sender, options, 0, {'shortcuts': dbus.Array(bound, variant_level=1)})


@dbus.service.method(dbusmock.MOCK_IFACE, in_signature='s', out_signature='')
def Press(self, shortcut_id):
    self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}',
                    [dbus.ObjectPath(self.sessions[-1]), shortcut_id, dbus.UInt64(1), {}])
