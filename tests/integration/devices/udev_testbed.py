#!/usr/bin/python3
"""An emulated device tree for the agent: run under umockdev-wrapper as

    udev_testbed.py CONTROL_FOLDER [--cdrom] PROGRAM [ARGS...]

It builds a umockdev testbed (with an optical drive when asked), starts
PROGRAM as its child and then carries out commands the test writes into
CONTROL_FOLDER as files "<n>.cmd" (one word each), answering each with
"<n>.done". Words: stick-add, stick-remove, net-add, net-remove,
door-busy, door-free. It ends with the program.

The optical drive's node answers the CD-ROM ioctls in place of a drive: each
open of the node and each ioctl goes as one line into CONTROL_FOLDER/door.log
("open", "CDROM_LOCKDOOR 0", "CDROMEJECT", ...; a refused one ends in
" -> EBUSY"). After door-busy every ioctl is refused with EBUSY, as the kernel
refuses a drive that is mounted or held open by another program.
"""
import errno
import os
import struct
import subprocess
import sys
import threading
import time

import gi
gi.require_version('UMockdev', '1.0')
from gi.repository import UMockdev  # noqa: E402

control = sys.argv[1]
args = sys.argv[2:]
cdrom = False
if args and args[0] == '--cdrom':
    cdrom = True
    args = args[1:]

tb = UMockdev.Testbed.new()
devices = {}

# The CD-ROM ioctls by number (linux/cdrom.h).
DOOR_REQUESTS = {0x5309: 'CDROMEJECT', 0x5319: 'CDROMCLOSETRAY', 0x5329: 'CDROM_LOCKDOOR'}


class Door(UMockdev.IoctlBase):
    """The drive's side of the node. umockdev calls it on a thread of its own."""

    def __init__(self, log_path):
        super().__init__()
        self.log_path = log_path
        self.busy = False
        self.lock = threading.Lock()

    def write(self, line):
        with self.lock, open(self.log_path, 'a') as f:
            f.write(line + '\n')

    def do_client_connected(self, client):
        self.write('open')

    def do_handle_ioctl(self, client):
        request = client.get_request()
        name = DOOR_REQUESTS.get(request, '0x%x' % request)
        if request == 0x5329:  # the argument is the lock itself: 1 locks, 0 unlocks
            name += ' %d' % struct.unpack('<q', bytes(client.get_arg().retrieve()))[0]
        if request not in DOOR_REQUESTS:
            self.write(name + ' -> ENOTTY')
            client.complete(-1, errno.ENOTTY)
        elif self.busy:
            self.write(name + ' -> EBUSY')
            client.complete(-1, errno.EBUSY)
        else:
            self.write(name)
            client.complete(0, 0)
        return True


door = None
if cdrom:
    # A node under /dev (N:, with its major and minor) that the door can open.
    tb.add_from_string('P: /devices/pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0/block/sr0\n'
                       'N: sr0\n'
                       'E: DEVNAME=/dev/sr0\nE: DEVTYPE=disk\nE: SUBSYSTEM=block\nE: ID_CDROM=1\n'
                       'A: dev=11:0\nA: removable=1\nA: size=0\n')
    door = Door(os.path.join(control, 'door.log'))
    tb.attach_ioctl('/dev/sr0', door)


def stick_add():
    usb = tb.add_device('usb', 'usb3/3-1', None, ['idVendor', '0781', 'idProduct', '5567'],
                        ['DEVTYPE', 'usb_device', 'ID_BUS', 'usb'])
    disk = tb.add_device('block', 'sdq', usb, ['removable', '1', 'size', '31266816'],
                         ['DEVTYPE', 'disk', 'ID_BUS', 'usb', 'DEVNAME', '/dev/sdq'])
    part = tb.add_device('block', 'sdq1', disk, ['partition', '1', 'size', '31264768'],
                         ['DEVTYPE', 'partition', 'ID_BUS', 'usb', 'DEVNAME', '/dev/sdq1'])
    devices['stick'] = [usb, disk, part]


def stick_remove():
    for dev in reversed(devices.pop('stick', [])):
        tb.uevent(dev, 'remove')
        tb.remove_device(dev)


def net_add():
    devices['net'] = [tb.add_device('net', 'eth7', None, ['address', '00:11:22:33:44:55'], ['INTERFACE', 'eth7'])]


def net_remove():
    for dev in devices.pop('net', []):
        tb.uevent(dev, 'remove')
        tb.remove_device(dev)


def door_busy():
    door.busy = True


def door_free():
    door.busy = False


commands = {'stick-add': stick_add, 'stick-remove': stick_remove, 'net-add': net_add,
            'net-remove': net_remove, 'door-busy': door_busy, 'door-free': door_free}

child = subprocess.Popen(args)
n = 0
while child.poll() is None:
    name = os.path.join(control, '%d.cmd' % n)
    if not os.path.exists(name):
        time.sleep(0.02)
        continue
    with open(name) as f:
        word = f.read().strip()
    commands[word]()
    with open(os.path.join(control, '%d.done' % n), 'w') as f:
        f.write(word)
    n += 1
sys.exit(child.returncode)
