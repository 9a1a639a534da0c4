#!/usr/bin/python3
"""An emulated device tree for the agent: run under umockdev-wrapper as

    udev_testbed.py CONTROL_FOLDER [--cdrom] PROGRAM [ARGS...]

It builds a umockdev testbed (with an optical drive when asked), starts
PROGRAM as its child and then carries out commands the test writes into
CONTROL_FOLDER as files "<n>.cmd" (one word each), answering each with
"<n>.done". Words: stick-add, stick-remove, net-add, net-remove. It ends
with the program.
"""
import os
import subprocess
import sys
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

if cdrom:
    tb.add_device('block', 'sr0', None, ['removable', '1', 'size', '0'],
                  ['DEVTYPE', 'disk', 'ID_CDROM', '1', 'DEVNAME', '/dev/sr0'])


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


commands = {'stick-add': stick_add, 'stick-remove': stick_remove, 'net-add': net_add,
            'net-remove': net_remove}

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
