#!/usr/bin/python3
"""An emulated device tree for the agent: run under umockdev-wrapper as

    udev_testbed.py CONTROL_FOLDER [--cdrom] [--backlight NAME,TYPE,MAX,LEVEL]... PROGRAM [ARGS...]

It builds a umockdev testbed (with an optical drive when asked, and a
panel backlight under /sys/class/backlight/NAME of the given type, maximum
and level for each --backlight), starts
PROGRAM as its child and then carries out commands the test writes into
CONTROL_FOLDER as files "<n>.cmd" (one word each), answering each with
"<n>.done" (the word, or what the command reports). Words: stick-add, stick-remove, net-add, net-remove,
door-busy, door-free, storm. It ends with the program.

storm sends 1,000 events (a removable disk and a network interface coming,
going and changing) to every udev monitor of the program. The emulator's own
sender drops the program's socket once its ten-event queue is full, so these
go through a sender of our own that waits while the queue is full: the storm
runs at the pace the program reads it. Its answer says how many events every
monitor took and how long that took ("storm 1000 of 1000 to 2 in 640 ms"),
or where it stuck (a monitor not read for ten seconds).

The optical drive's node answers the CD-ROM ioctls in place of a drive: each
open of the node and each ioctl goes as one line into CONTROL_FOLDER/door.log
("open", "CDROM_LOCKDOOR 0", "CDROMEJECT", ...; a refused one ends in
" -> EBUSY"). After door-busy every ioctl is refused with EBUSY, as the kernel
refuses a drive that is mounted or held open by another program.
"""
import errno
import glob
import os
import socket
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
backlights = []
while args and args[0] in ('--cdrom', '--backlight'):
    if args[0] == '--cdrom':
        cdrom = True
        args = args[1:]
    else:
        backlights.append(args[1].split(','))
        args = args[2:]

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


for name, kind, maximum, level in backlights:
    tb.add_device('backlight', name, None,
                  ['type', kind, 'max_brightness', maximum, 'brightness', level, 'actual_brightness', level], [])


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


def murmur2(text):
    """MurmurHash2 (32 bits, seeded with the length): the subsystem and device
    type hashes that libudev's socket filter compares."""
    data = text.encode()
    m = 0x5bd1e995
    h = len(data)
    whole = len(data) // 4 * 4
    for i in range(0, whole, 4):
        k = struct.unpack_from('<I', data, i)[0]
        k = (k * m) & 0xffffffff
        k ^= k >> 24
        k = (k * m) & 0xffffffff
        h = ((h * m) & 0xffffffff) ^ k
    rest = data[whole:]
    if len(rest) >= 3:
        h ^= rest[2] << 16
    if len(rest) >= 2:
        h ^= rest[1] << 8
    if rest:
        h = ((h ^ rest[0]) * m) & 0xffffffff
    h ^= h >> 13
    h = (h * m) & 0xffffffff
    return h ^ (h >> 15)


def uevent(seqnum, action, devpath, subsystem, devtype):
    """One event as udev sends it to libudev monitors: a header, then the
    properties, each ending in a NUL."""
    props = [('ACTION', action), ('DEVPATH', devpath), ('SUBSYSTEM', subsystem), ('SEQNUM', str(seqnum))]
    if devtype:
        props.append(('DEVTYPE', devtype))
    body = b''.join(('%s=%s' % p).encode() + b'\0' for p in props)
    header = (b'libudev\0' + struct.pack('>I', 0xfeedcafe) + struct.pack('<III', 40, 40, len(body)) +
              struct.pack('>IIII', murmur2(subsystem), murmur2(devtype) if devtype else 0, 0, 0))
    return header + body


def storm():
    disk = tb.add_device('block', 'sdy', None, ['removable', '1', 'size', '1024'], ['DEVTYPE', 'disk'])
    net = tb.add_device('net', 'veth3', None, ['address', '00:11:22:33:44:66'], ['INTERFACE', 'veth3'])
    monitors = []
    for path in glob.glob(os.path.join(tb.get_root_dir(), 'event[0-9]*')):
        monitor = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        monitor.settimeout(10)
        try:
            monitor.connect(path)
            monitors.append(monitor)
        except OSError:  # a monitor closed since
            monitor.close()
    actions = ['add', 'remove', 'change', 'add', 'remove']
    sent = 0
    start = time.monotonic()
    try:
        for i in range(1000):
            event = (disk[4:], 'block', 'disk') if i % 2 else (net[4:], 'net', None)
            message = uevent(100000 + i, actions[i % 5], *event)
            for monitor in monitors:
                monitor.send(message)
            sent += 1
    except OSError as e:
        return 'storm %d of 1000 to %d, then %s' % (sent, len(monitors), e)
    finally:
        for monitor in monitors:
            monitor.close()
    return 'storm %d of 1000 to %d in %d ms' % (sent, len(monitors), (time.monotonic() - start) * 1000)


def door_busy():
    door.busy = True


def door_free():
    door.busy = False


commands = {'stick-add': stick_add, 'stick-remove': stick_remove, 'net-add': net_add,
            'net-remove': net_remove, 'door-busy': door_busy, 'door-free': door_free, 'storm': storm}

child = subprocess.Popen(args)
n = 0
while child.poll() is None:
    name = os.path.join(control, '%d.cmd' % n)
    if not os.path.exists(name):
        time.sleep(0.02)
        continue
    with open(name) as f:
        word = f.read().strip()
    answer = commands[word]()
    with open(os.path.join(control, '%d.done' % n), 'w') as f:
        f.write(answer or word)
    n += 1
sys.exit(child.returncode)
