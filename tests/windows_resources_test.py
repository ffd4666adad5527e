#!/usr/bin/env python3
"""Reads the resources of the built Windows program, as Explorer would, and
checks them: the icon is the committed one at every size, the version and
names are the project's, the copyright and the license's name are LICENSE's,
and the manifest runs the game as the invoking user on Windows 7 to 11.

    windows_resources_test.py GAME.exe VERSION NAME LICENSE ICON

Python's standard library only: the program's file is read by hand.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

from icon_file_checks import check, icon_images, report

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}

def resources(exe):
    """{(type, id): bytes} of a PE file; every resource here has a number."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", exe, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", exe, optional)[0] != 0x20B:
        sys.exit("not a 64-bit program")
    resource_rva, _ = struct.unpack_from("<II", exe, optional + 112 + 2 * 8)
    if resource_rva == 0:
        return {}

    def file_offset(rva):
        for section in range(sections):
            _, virtual_size, address, raw_size, raw = struct.unpack_from(
                "<8sIIII", exe, optional + optional_size + 40 * section)
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        sys.exit(f"no section holds the address {rva:#x}")

    base = file_offset(resource_rva)

    def directory(offset):
        named, numbered = struct.unpack_from("<12xHH", exe, base + offset)
        for entry in range(named + numbered):
            name, target = struct.unpack_from("<II", exe, base + offset + 16 + 8 * entry)
            yield name, target

    found = {}
    for kind, kind_target in directory(0):
        for name, name_target in directory(kind_target & 0x7FFFFFFF):
            for _, data_entry in directory(name_target & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", exe, base + data_entry)
                found[kind, name] = exe[file_offset(rva):file_offset(rva) + size]
    return found


def version_block(data, offset=0):
    """A block of a version resource: (key, value, children) and where it ends."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    value_size = 2 * value_length if is_text else value_length
    value = data[position:position + value_size]
    if is_text:
        value = value.decode("utf-16-le").rstrip("\0")
    position = (position + value_size + 3) & ~3
    children = []
    while position < end:
        child, position = version_block(data, position)
        children.append(child)
        position = (position + 3) & ~3
    return (key, value, children), end


def check_icon(found, ico):
    group = found.get((RT_GROUP_ICON, 1))
    check(group is not None, "no icon group 1")
    if group is None:
        return
    count = struct.unpack_from("<HHH", group, 0)[2]
    shown = []
    for entry in range(count):
        width, height, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * entry)
        shown.append((width or 256, height or 256, found.get((RT_ICON, icon_id))))
    committed = [(width, height, data) for width, height, _, _, data in icon_images(ico)]
    check(shown == committed, "the icon group is not the images of the committed icon, "
                                     f"sizes {[(w, h) for w, h, _ in shown]}")


def check_version(found, version, name, license_lines):
    data = found.get((RT_VERSION, 1))
    check(data is not None, "no version 1")
    if data is None:
        return
    (key, fixed, children), _ = version_block(data)
    check(key == "VS_VERSION_INFO", f"version key {key!r}")
    numbers = [int(part) for part in version.split(".")] + [0, 0, 0]
    signature, _, file_ms, file_ls, product_ms, product_ls, _, flags, os, file_type = struct.unpack_from(
        "<10I", fixed)
    as_numbers = [file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF]
    check(signature == 0xFEEF04BD, "no fixed file information")
    check(as_numbers == numbers[:4], f"file version {as_numbers}, not {version}")
    check((product_ms, product_ls) == (file_ms, file_ls), "product version not the file's")
    check(flags == 0 and os == 0x40004 and file_type == 1, "not a released Windows program")

    blocks = {key: (value, grandchildren) for key, value, grandchildren in children}
    tables = blocks.get("StringFileInfo", ("", []))[1]
    check(len(tables) == 1, f"{len(tables)} string tables")
    strings = {key: value for key, value, _ in tables[0][2]} if tables else {}
    copyright_line = next((line for line in license_lines if line.startswith("Copyright ")), None)
    expected = {
        "FileVersion": version,
        "ProductVersion": version,
        "ProductName": name,
        "InternalName": name,
        "OriginalFilename": f"{name}.exe",
        "LegalCopyright": copyright_line,
        "License": license_lines[0],
    }
    for key, value in expected.items():
        check(strings.get(key) == value, f"{key} is {strings.get(key)!r}, not {value!r}")
    for key in ("CompanyName", "FileDescription"):
        check(bool(strings.get(key)), f"no {key}")
    # Explorer reads the table in the language and code page that Translation names.
    translations = [value for _, value, _ in blocks.get("VarFileInfo", ("", []))[1]]
    if tables and translations:
        language, code_page = struct.unpack("<HH", translations[0])
        check(tables[0][0].upper() == f"{language:04X}{code_page:04X}",
              f"Translation {language:04X}{code_page:04X} names no string table")
    else:
        check(False, "no Translation")


def check_manifest(found, version, name):
    data = found.get((RT_MANIFEST, 1))
    check(data is not None, "no manifest 1")
    if data is None:
        return
    root = ElementTree.fromstring(data)
    elements = list(root.iter())

    def named(tag):
        return [element for element in elements if element.tag.endswith("}" + tag)]

    identity = named("assemblyIdentity")
    check([(e.get("name"), e.get("version")) for e in identity] == [(name, ".".join(
        (version.split(".") + ["0"] * 4)[:4]))], "assemblyIdentity is not the project's")
    levels = [(e.get("level"), e.get("uiAccess")) for e in named("requestedExecutionLevel")]
    check(levels == [("asInvoker", "false")], f"execution levels {levels}")
    systems = [e.get("Id") for e in named("supportedOS")]
    check(sorted(systems) == sorted(SUPPORTED_OS), f"supported systems {systems}")
    # The console keeps the code page the user has.
    check(not named("activeCodePage"), "the manifest sets a code page")


def main(arguments):
    if len(arguments) != 5:
        sys.exit("usage: windows_resources_test.py GAME.exe VERSION NAME LICENSE ICON")
    exe_path, version, name, license_path, icon_path = arguments
    with open(exe_path, "rb") as exe, open(icon_path, "rb") as ico, open(license_path, encoding="utf-8") as text:
        found = resources(exe.read())
        check_icon(found, ico.read())
        check_version(found, version, name, text.read().splitlines())
        check_manifest(found, version, name)
    report(f"{exe_path}: icon, version {version} of {name} and manifest as they should be")


if __name__ == "__main__":
    main(sys.argv[1:])
