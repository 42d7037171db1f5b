#!/usr/bin/env python3
"""An independent writer and reader of Tolvane backup files, for the backup tests.

write OUT PASSWORD SESSION_PASSWORD SPEC TIME
    Makes a backup at OUT from SPEC (a JSON file: "accounts" with plain Base32 secrets, sealed here
    under SESSION_PASSWORD unless "plain" is true; "categories"; "settings"). Prints, as JSON, the
    TOTP code every time-based account shows at the Unix time TIME.

read FILE PASSWORD [SESSION_PASSWORD]
    Checks every rule of the file format on FILE and prints the payload as JSON; with
    SESSION_PASSWORD each account also gets "plainSecret", its opened secret. Exits 1 naming the
    first rule that fails.
"""

import base64
import hashlib
import hmac
import json
import os
import re
import struct
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

ENVELOPE = ["version", "timestamp", "appVersion", "metadata", "encryptedData", "signature"]
METADATA = ["accountCount", "categoryCount", "hasSettings", "hasLogs"]
PAYLOAD = ["accounts", "categories", "settings", "operationLogs"]
ACCOUNT = ["id", "name", "issuer", "secret", "type", "digits", "period", "counter", "sortOrder",
           "createdAt", "updatedAt", "groupName", "icon", "isFavorite"]
CATEGORY = ["id", "name", "description", "sortOrder"]
LOG = ["id", "timestamp", "operation", "target", "details"]

SHORT_ESCAPES = {0x5C: "\\\\", 0x0A: "\\n", 0x0D: "\\r", 0x09: "\\t", 0x08: "\\b", 0x0C: "\\f"}
ESCAPED_PRINTABLE = set(map(ord, "\"&'+<>`"))


def write_string(text):
    out = ['"']
    units = text.encode("utf-16-le")
    for i in range(0, len(units), 2):
        unit = units[i] | (units[i + 1] << 8)
        if unit in SHORT_ESCAPES:
            out.append(SHORT_ESCAPES[unit])
        elif 0x20 <= unit <= 0x7E and unit not in ESCAPED_PRINTABLE:
            out.append(chr(unit))
        else:
            out.append("\\u%04X" % unit)
    out.append('"')
    return "".join(out)


def write_json(value, depth=0):
    pad = "\n" + "  " * (depth + 1)
    end = "\n" + "  " * depth
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, str):
        return write_string(value)
    if isinstance(value, list):
        if not value:
            return "[]"
        return "[" + ",".join(pad + write_json(v, depth + 1) for v in value) + end + "]"
    if not value:
        return "{}"
    return "{" + ",".join(pad + write_string(k) + ": " + write_json(v, depth + 1)
                          for k, v in value.items()) + end + "}"


def b64(data):
    return base64.b64encode(data).decode("ascii")


def derive(password, salt, iterations):
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, iterations, 32)


def seal(plain, password, iterations):
    salt, nonce = os.urandom(16), os.urandom(12)
    sealed = AESGCM(derive(password, salt, iterations)).encrypt(nonce, plain.encode("utf-8"), None)
    return ":".join([b64(salt), b64(nonce), b64(sealed[:-16]), b64(sealed[-16:])])


def open_sealed(text, password, iterations):
    parts = text.split(":")
    if len(parts) != 4:
        raise ValueError("not four parts")
    salt, nonce, ciphertext, tag = (base64.b64decode(p, validate=True) for p in parts)
    key = derive(password, salt, iterations)
    return AESGCM(key).decrypt(nonce, ciphertext + tag, None).decode("utf-8")


def sign(data, password):
    mac = hmac.new(password.encode("utf-8"), data.encode("utf-8"), hashlib.sha256).digest()
    return b64(mac)


def totp(secret, digits, period, unix_time):
    key = base64.b32decode(secret.upper() + "=" * (-len(secret) % 8))
    digest = hmac.new(key, struct.pack(">Q", unix_time // period), hashlib.sha1).digest()
    offset = digest[-1] & 0x0F
    number = struct.unpack(">I", digest[offset:offset + 4])[0] & 0x7FFFFFFF
    return str(number % 10 ** digits).zfill(digits)


def write(out, password, session_password, contents_path, unix_time):
    contents = json.load(open(contents_path, encoding="utf-8"))
    accounts, codes = [], {}
    for i, a in enumerate(contents["accounts"]):
        kind = a.get("type", "TOTP")
        digits, period = a.get("digits", 6), a.get("period", 30)
        secret = a["secret"] if a.get("plain") else seal(a["secret"], session_password, 100000)
        accounts.append({"id": a["id"], "name": a["name"], "issuer": a.get("issuer", ""),
                         "secret": secret, "type": kind, "digits": digits, "period": period,
                         "counter": a.get("counter", 0), "sortOrder": i,
                         "createdAt": "2024-01-02T03:04:05.5Z",
                         "updatedAt": "2024-01-02T03:04:05+01:00",
                         "groupName": a.get("groupName"), "icon": None,
                         "isFavorite": a.get("isFavorite", False)})
        if kind.upper() == "TOTP":
            codes[a["name"]] = totp(a["secret"], digits, period, unix_time)
    payload = {"accounts": accounts, "categories": contents.get("categories", []),
               "settings": contents.get("settings", {}), "operationLogs": []}
    encrypted = seal(write_json(payload), password, 200000)
    envelope = {"version": "1.0", "timestamp": "2025-03-02T13:05:09.25Z", "appVersion": "9.9.9",
                "metadata": {"accountCount": len(accounts),
                             "categoryCount": len(payload["categories"]),
                             "hasSettings": bool(payload["settings"]), "hasLogs": False},
                "encryptedData": encrypted, "signature": sign(encrypted, password)}
    with open(out, "wb") as f:
        f.write(write_json(envelope).encode("utf-8"))
    print(json.dumps(codes))


def require(condition, rule):
    if not condition:
        sys.exit("rule broken: " + rule)


def require_members(obj, names, what):
    require(isinstance(obj, dict) and list(obj) == names, what + " members in order: " + str(names))


def require_exact(text, what):
    """The text is exactly what the format's writer makes of its own content."""
    value = json.loads(text)
    require(write_json(value) == text, what + " written byte for byte by the format's rules")
    return value


def read(path, password, session_password):
    raw = open(path, "rb").read()
    require(not raw.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
    text = raw.decode("utf-8")
    require(not text.endswith("\n"), "no final line break")
    envelope = require_exact(text, "envelope")
    require_members(envelope, ENVELOPE, "envelope")
    require_members(envelope["metadata"], METADATA, "metadata")
    require(envelope["version"] == "1.0" and envelope["appVersion"] == "1.0.0", "versions")
    require(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{0,6}[1-9])?Z",
                         envelope["timestamp"]) is not None, "timestamp in UTC, no zero digits")
    encrypted = envelope["encryptedData"]
    if "+" in encrypted:
        require("+" not in text and "\\u002B" in text, "plus signs written as \\u002B")
    parts = encrypted.split(":")
    require(len(parts) == 4, "four parts")
    require([len(parts[0]), len(parts[1]), len(parts[3])] == [24, 16, 24], "part lengths")
    signature = envelope["signature"]
    require(len(signature) == 44 and signature.endswith("="), "signature is 44 characters")
    require(hmac.compare_digest(signature, sign(encrypted, password)), "signature verifies")
    payload_text = open_sealed(encrypted, password, 200000)
    payload = require_exact(payload_text, "payload")
    require_members(payload, PAYLOAD, "payload")
    for account in payload["accounts"]:
        require_members(account, ACCOUNT, "account")
    for category in payload["categories"]:
        require_members(category, CATEGORY, "category")
    for log in payload["operationLogs"]:
        require_members(log, LOG, "log entry")
    metadata = envelope["metadata"]
    require(metadata["accountCount"] == len(payload["accounts"]), "account count")
    require(metadata["categoryCount"] == len(payload["categories"]), "category count")
    require(metadata["hasSettings"] == bool(payload["settings"]), "settings flag")
    require(metadata["hasLogs"] == bool(payload["operationLogs"]), "log flag")
    if session_password is not None:
        for account in payload["accounts"]:
            account["plainSecret"] = open_sealed(account["secret"], session_password, 100000)
    print(json.dumps(payload))


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], int(sys.argv[6]))
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "read":
        read(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) == 5 else None)
    else:
        sys.exit(__doc__)
