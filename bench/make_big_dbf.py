"""Writes a customer-like dBase III table of N records for the outside anchors.

Usage: make_big_dbf.py PATH N. The fields are the customer table's; every
value is the field's name and a random number, so that no two records are
alike and a sort has real work to do. Seeded, so every run times the same
bytes.
"""
import random
import struct
import sys

path, n = sys.argv[1], int(sys.argv[2])
fields = [('C_SEARCH', 20), ('C_CODE', 15), ('C_PHONE', 20), ('C_NAME', 40), ('C_ZIP', 10),
          ('C_ADDRESS1', 40), ('C_ADDRESS2', 40), ('C_CITY', 30), ('C_STATE', 10), ('C_CONTACT', 30),
          ('C_PAYTERMS', 20), ('C_SHIPVIA', 20), ('C_STCODE', 10), ('C_ALTSRCH', 20)]
record_length = 1 + sum(width for _, width in fields)
header = bytearray(32)
header[0] = 3
header[1:4] = bytes([126, 12, 15])
struct.pack_into('<IHH', header, 4, n, 32 + 32 * len(fields) + 1, record_length)
for name, width in fields:
    descriptor = bytearray(32)
    descriptor[:len(name)] = name.encode()
    descriptor[11] = ord('C')
    descriptor[16] = width
    header += descriptor
header += b'\r'
random.seed(7)
with open(path, 'wb') as out:
    out.write(header)
    for _ in range(n):
        out.write(b' ' + b''.join(f'{name[2:]}{random.randint(0, 10**9)}'.encode()[:width].ljust(width)
                                  for name, width in fields))
    out.write(b'\x1a')
