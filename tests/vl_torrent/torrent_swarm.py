#!/usr/bin/python3
"""A real swarm on loopback: a libtorrent seeder that opentracker or a small DHT knows about.

Writes the torrent of CONTENT to TORRENT and prints one line of JSON once the seeder can be found.
When its input ends it prints how many bytes it has uploaded, and stops.
"""
import argparse
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

import libtorrent as lt

HOST = "127.0.0.1"


def wait_until(condition):
    deadline = time.monotonic() + 50
    while not condition():
        if time.monotonic() > deadline:
            sys.exit("the swarm did not come up")
        time.sleep(0.05)


def new_session(dht):
    session = lt.session({
        "listen_interfaces": HOST + ":0", "enable_dht": dht, "dht_bootstrap_nodes": "",
        "enable_lsd": False, "enable_upnp": False, "enable_natpmp": False,
        "enable_outgoing_utp": False, "enable_outgoing_tcp": False,
        "allow_multiple_connections_per_ip": True, "unchoke_slots_limit": -1,
        "dht_restrict_routing_ips": False, "dht_restrict_search_ips": False,
        "dht_ignore_dark_internet": False, "dht_prefer_verified_node_ids": False,
        "dht_block_ratelimit": 10000, "dht_upload_rate_limit": 1000000,
        "alert_mask": lt.alert.category_t.dht_notification
        | lt.alert.category_t.tracker_notification,
    })
    wait_until(session.listen_port)
    return session


def has_alert(session, kind):
    return any(isinstance(alert, kind) for alert in session.pop_alerts())


def describe(content, piece_length):
    files = lt.file_storage()
    parent, name = os.path.split(content)
    for entry in sorted(os.listdir(content)):
        files.add_file(f"{name}/{entry}", os.path.getsize(f"{content}/{entry}"))
    torrent = lt.create_torrent(files, piece_length, lt.create_torrent.v1_only)
    lt.set_piece_hashes(torrent, parent)
    return torrent.generate()


def start_tracker(folder, info_hash):
    """Debian's opentracker serves only listed torrents, and as root it changes its user."""
    os.chmod(folder, 0o755)
    with open(folder + "/whitelist", "w") as whitelist:
        print(info_hash, file=whitelist)
    with socket.socket() as probe:
        probe.bind((HOST, 0))
        port = str(probe.getsockname()[1])
    command = ["opentracker", "-i", HOST, "-p", port, "-P", port, "-d", folder, "-w", "whitelist"]
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), port


def join_tracker(seeder, torrent, port):
    torrent.add_tracker({"url": f"http://{HOST}:{port}/announce"})

    def announced():
        torrent.force_reannounce(0, -1, lt.reannounce_flags_t.ignore_min_interval)
        return has_alert(seeder, lt.tracker_reply_alert)

    wait_until(announced)


def names_nodes(node):
    """A node passes on only those that it has heard from."""
    query = {"t": "aa", "y": "q", "q": "find_node", "ro": 1,
             "a": {"id": b"a" * 20, "target": b"b" * 20}}
    with socket.socket(type=socket.SOCK_DGRAM) as asker:
        asker.settimeout(10)
        asker.sendto(lt.bencode(query), (HOST, node.listen_port()))
        return lt.bdecode(asker.recv(2000))[b"r"].get(b"nodes")


def join_dht(seeder, torrent, nodes):
    """Every node learns of every other, and of the seeder's torrent."""
    unaware = list(nodes)

    def announced():
        for one in [seeder, *nodes]:
            for other in nodes:
                if one is not other:
                    one.add_dht_node((HOST, other.listen_port()))
        torrent.force_dht_announce()
        unaware[:] = [node for node in unaware if not has_alert(node, lt.dht_announce_alert)]
        return not unaware and names_nodes(nodes[0])

    wait_until(announced)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("content")
    parser.add_argument("torrent")
    parser.add_argument("--dht", action="store_true", help="in place of the tracker")
    parser.add_argument("--limit", type=int, default=-1, help="bytes a second")
    parser.add_argument("--piece-length", type=int, default=65536)
    options = parser.parse_args()

    description = describe(options.content, options.piece_length)
    info = lt.torrent_info(description)
    seeder = new_session(options.dht)
    torrent = seeder.add_torrent({"ti": info, "save_path": os.path.dirname(options.content),
                                  "flags": 0})
    torrent.set_upload_limit(options.limit)
    wait_until(lambda: torrent.status().is_seeding)

    with tempfile.TemporaryDirectory() as folder:
        tracker, port = start_tracker(folder, info.info_hash())
        try:
            if options.dht:
                nodes = [new_session(True) for _ in range(3)]
                join_dht(seeder, torrent, nodes)
                port = nodes[0].listen_port()
            else:
                join_tracker(seeder, torrent, port)
                description[b"announce"] = f"http://{HOST}:{port}/announce".encode()
            with open(options.torrent, "wb") as file:
                file.write(lt.bencode(description))
            print(json.dumps({"infoHash": str(info.info_hash()), "entry": f"{HOST}:{port}"}),
                  flush=True)
            sys.stdin.read()
            print(torrent.status().total_payload_upload, flush=True)
        finally:
            tracker.kill()
    os._exit(0)  # a session would wait to say goodbye to the tracker


main()
