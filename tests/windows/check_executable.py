"""Reads wheelview.exe with a PE reader (pefile) and checks what Windows sees of it: a GUI program
that imports system DLLs only, hardened (ASLR with high entropy, its relocations kept, NX), with
the three resources built from the project's one source of each (MAINICON from
assets/wheelview.ico, RT_MANIFEST 1 from assets/wheelview.manifest, the version record from the
project's version). Prints what it read.

    python3 check_executable.py <wheelview.exe> <source dir>"""

import struct
import sys
import unittest

import pefile

EXE, SOURCE = None, None

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
               "shcore.dll", "ntdll.dll", "ws2_32.dll", "comctl32.dll", "uxtheme.dll"}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def resource_entries(pe, type_id):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            return entry.directory.entries
    return []


def resource_data(pe, entry):
    """The bytes of a resource's first language."""
    data = entry.directory.entries[0].data.struct
    return pe.get_data(data.OffsetToData, data.Size)


def ico_images(path):
    """The images of an .ico file: (width, height, bit count, bytes), in file order."""
    with open(path, "rb") as f:
        data = f.read()
    _reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1, "not an icon file"
    images = []
    for i in range(count):
        width, height, _colours, _reserved, _planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        images.append((width or 256, height or 256, bits, data[offset:offset + size]))
    return images


class ExecutableTest(unittest.TestCase):
    pe = None

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def test_gui_program_importing_system_dlls_only(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
        dlls = sorted(entry.dll.decode() for entry in self.pe.DIRECTORY_ENTRY_IMPORT)
        print(f"\nimports: {', '.join(dlls)}")
        self.assertEqual({dll.lower() for dll in dlls} - SYSTEM_DLLS, set())
        self.assertFalse(hasattr(self.pe, "DIRECTORY_ENTRY_DELAY_IMPORT"), "no delay-loaded DLLs")

    def test_hardened_against_exploits(self):
        """Address space layout randomisation, over the whole 64-bit space, with the relocations
        it needs kept in the file; data pages not executable."""
        flags = self.pe.OPTIONAL_HEADER.DllCharacteristics
        wanted = {"IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE": 0x0040, "IMAGE_DLLCHARACTERISTICS_NX_COMPAT": 0x0100,
                  "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA": 0x0020}
        relocations = self.pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
        print(f"\nDllCharacteristics 0x{flags:04x}; base relocations: {relocations.Size} bytes")
        self.assertFalse(self.pe.FILE_HEADER.Characteristics & 0x0001, "IMAGE_FILE_RELOCS_STRIPPED")
        self.assertGreater(relocations.Size, 0, "the base relocation table")
        self.assertTrue(any(s.Name.rstrip(b"\0") == b".reloc" for s in self.pe.sections), "a .reloc section")
        for name, bit in wanted.items():
            self.assertTrue(flags & bit, name)

    def test_main_icon_is_the_icon_files_five_images(self):
        groups = resource_entries(self.pe, RT_GROUP_ICON)
        self.assertEqual([str(group.name) for group in groups], ["MAINICON"], "the only icon group")
        group = resource_data(self.pe, groups[0])
        _reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((kind, count), (1, 5))
        icons = {entry.id: resource_data(self.pe, entry) for entry in resource_entries(self.pe, RT_ICON)}
        expected = ico_images(f"{SOURCE}/assets/wheelview.ico")
        print("MAINICON:")
        for i, (width, height, bits, data) in enumerate(expected):
            w, h, _colours, _reserved, _planes, group_bits, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            image = icons[icon_id]
            encoding = "PNG" if image.startswith(PNG_SIGNATURE) else "DIB"
            print(f"  {w or 256}x{h or 256}, {group_bits} bits, {encoding}, {size} bytes")
            self.assertEqual((w or 256, h or 256, group_bits, size), (width, height, 32, len(data)))
            self.assertEqual(image, data, f"the {width}x{height} image is the icon file's")
            if width == 256:
                # A PNG, 8 bits per channel, RGBA (colour type 6).
                self.assertTrue(image.startswith(PNG_SIGNATURE))
                self.assertEqual(image[12:16], b"IHDR")
                self.assertEqual((image[24], image[25]), (8, 6))
            else:
                # A DIB with alpha: a BITMAPINFOHEADER of 32 bits per pixel, twice the height (mask).
                size_field, dib_width, dib_height, _planes, dib_bits = struct.unpack_from("<IiiHH", image, 0)
                self.assertEqual((size_field, dib_width, dib_height, dib_bits), (40, width, 2 * height, 32))
                pixels = image[40:40 + width * height * 4]
                self.assertTrue(any(pixels[3::4]) and not all(a == 255 for a in pixels[3::4]), "real alpha")

    def test_manifest_is_the_projects_byte_for_byte(self):
        manifests = resource_entries(self.pe, RT_MANIFEST)
        self.assertEqual([entry.id for entry in manifests], [1])
        with open(f"{SOURCE}/assets/wheelview.manifest", "rb") as f:
            expected = f.read()
        data = resource_data(self.pe, manifests[0])
        print(f"\nRT_MANIFEST 1: {len(data)} bytes, equal to assets/wheelview.manifest: {data == expected}")
        self.assertEqual(data, expected)

    def test_version_record(self):
        self.assertEqual([entry.id for entry in resource_entries(self.pe, RT_VERSION)], [1])
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        version = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
        file_version = version(fixed.FileVersionMS, fixed.FileVersionLS)
        product_version = version(fixed.ProductVersionMS, fixed.ProductVersionLS)
        self.assertEqual((file_version, product_version, fixed.FileType), ("1.0.0.0", "1.0.0.0", 1))  # VFT_APP
        tables = {}
        translations = []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    tables[table.LangID.decode()] = {k.decode(): v.decode() for k, v in table.entries.items()}
            elif info.Key == b"VarFileInfo":
                translations += [value for var in info.Var for value in var.entry.values()]
        print(f"\nVERSIONINFO: file {file_version}, product {product_version}, type {fixed.FileType}; "
              f"strings {tables}; {translations}")
        self.assertEqual(list(tables), ["040904E4"])
        strings = next(iter(tables.values()))
        self.assertEqual(strings, {"FileDescription": "WheelView", "FileVersion": "1.0.0.0",
                                   "ProgramID": "org.wheelview.WheelView", "ProductName": "WheelView",
                                   "ProductVersion": "1.0.0.0"})
        self.assertEqual(translations, ["0x0409 0x04e4"])  # U.S. English, code page 1252


if __name__ == "__main__":
    EXE, SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
