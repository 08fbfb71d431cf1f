#!/usr/bin/env python3
"""Load on a running board, measured at the client: answers per second and latency percentiles.

  board_load.py submit URL CLIENTS FILE...   each client sends its share of the FILEs (one
                                             player name and key a client), all clients at once
  board_load.py get URL CLIENTS REQUESTS     CLIENTS clients GET URL until REQUESTS are answered

Prints the answers' status codes, the rate of answers over the whole run's wall time, and the
50th and 99th percentiles of the time from sending a request to its whole answer.
"""
import http.client
import sys
import threading
import time
import urllib.parse
import uuid


def percentile(sorted_values, fraction):
    # Nearest rank: the smallest value with at least `fraction` of the values at or below it.
    rank = max(1, -(-len(sorted_values) * fraction // 1))
    return sorted_values[int(rank) - 1]


def multipart(fields):
    boundary = uuid.uuid4().hex
    body = b""
    for name, value, filename in fields:
        disposition = f'form-data; name="{name}"'
        if filename:
            disposition += f'; filename="{filename}"'
        body += (f"--{boundary}\r\nContent-Disposition: {disposition}\r\n"
                 "Content-Type: application/octet-stream\r\n\r\n").encode() + value + b"\r\n"
    body += f"--{boundary}--\r\n".encode()
    return f"multipart/form-data; boundary={boundary}", body


def connect(url):
    return http.client.HTTPConnection(url.hostname, url.port or 80, timeout=120)


def submit_client(url, index, files, results):
    key = f"{index + 1:064x}"
    connection = connect(url)
    for file in files:
        with open(file, "rb") as f:
            content_type, body = multipart([("replay", f.read(), "game.replay"),
                                            ("name", f"load client {index + 1}".encode(), None)])
        began = time.perf_counter()
        connection.request("POST", "/api/games", body,
                           {"Content-Type": content_type, "Authorization": f"Bearer {key}"})
        answer = connection.getresponse()
        answer.read()
        results.append((answer.status, time.perf_counter() - began))
        if answer.getheader("Connection", "").lower() == "close":
            connection.close()
            connection = connect(url)


def get_client(url, counter, lock, results):
    connection = connect(url)
    path = url.path or "/"
    while True:
        with lock:
            if counter[0] <= 0:
                return
            counter[0] -= 1
        began = time.perf_counter()
        connection.request("GET", path)
        answer = connection.getresponse()
        answer.read()
        results.append((answer.status, time.perf_counter() - began))


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("submit", "get"):
        sys.exit(__doc__)
    mode, url, clients = sys.argv[1], urllib.parse.urlparse(sys.argv[2]), int(sys.argv[3])
    results = []
    if mode == "submit":
        files = sys.argv[4:]
        threads = [threading.Thread(target=submit_client, args=(url, c, files[c::clients], results))
                   for c in range(clients)]
    else:
        counter, lock = [int(sys.argv[4])], threading.Lock()
        threads = [threading.Thread(target=get_client, args=(url, counter, lock, results))
                   for _ in range(clients)]
    began = time.perf_counter()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    wall = time.perf_counter() - began
    statuses = {}
    for status, _ in results:
        statuses[status] = statuses.get(status, 0) + 1
    latencies = sorted(seconds for _, seconds in results)
    print(f"answers: {len(results)} in {wall:.2f} s, statuses {dict(sorted(statuses.items()))}")
    print(f"answers per second: {len(results) / wall:.2f}")
    print(f"latency p50 {percentile(latencies, 0.5) * 1000:.1f} ms, "
          f"p99 {percentile(latencies, 0.99) * 1000:.1f} ms, max {latencies[-1] * 1000:.1f} ms")
    if any(status >= 500 for status in statuses):
        sys.exit(1)


if __name__ == "__main__":
    main()
