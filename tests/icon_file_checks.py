"""What the tests of the Windows icon and resources share: a list of failed
checks reported at the end, and the reading of an .ico's directory."""
import struct
import sys

failures = []


def check(condition, message):
    """Notes a failure and goes on, so that one run reports them all."""
    if not condition:
        failures.append(message)


def report(success):
    """Prints the failures and ends with status 1 if there are any."""
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)
    print(success)


def icon_images(ico):
    """(width, height, planes, bits per pixel, data) of each image of an .ico,
    in the order of its directory."""
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    if (reserved, kind) != (0, 1):
        raise ValueError("not an icon file")
    images = []
    for entry in range(count):
        width, height, _, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * entry)
        # Width and height are bytes: 0 stands for 256.
        images.append((width or 256, height or 256, planes, bits, ico[offset:offset + size]))
    return images
