// CPU time and memory of a program's process tree, read from /proc, with each process named for its
// part: the program itself ("ui"), WebKit's web process ("web") and network process ("network").
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';

export const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// pid → { ppid, ticks (utime + stime), comm } for every process on the machine.
export function processTable() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const comm = text.slice(text.indexOf('(') + 1, text.lastIndexOf(')'));
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      table.set(Number(entry), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]), comm });
    } catch { /* ended meanwhile */ }
  }
  return table;
}

// The pids of `root` and all its descendants.
export function treePids(root, table = processTable()) {
  const pids = [];
  for (const pid of table.keys()) {
    let p = pid;
    while (p > 1 && p !== root) p = table.get(p)?.ppid ?? 0;
    if (p === root) pids.push(pid);
  }
  return pids;
}

// CPU ticks of `root` and all its descendants.
export function treeTicks(root, table = processTable()) {
  return treePids(root, table).reduce((sum, pid) => sum + table.get(pid).ticks, 0);
}

export function partOf(comm, isRoot) {
  if (isRoot) return 'ui';
  if (comm.startsWith('WebKitWebProces')) return 'web';
  if (comm.startsWith('WebKitNetworkPr')) return 'network';
  return 'other';
}

// Proportional memory less what maps files (kB): the heaps, the JS engine's and WebKit's allocators
// and shared buffers. A library's pages count towards PSS in proportion to who else maps it, so raw
// PSS moves when other programs start or end; these parts do not.
export function anonymousPss(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const kb = (name) => Number(text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
    return { anon: kb('Pss_Anon'), shmem: kb('Pss_Shmem') };
  } catch {
    return null;
  }
}

// One sample of each part of `root`'s tree: { part → { ticks, anonKb, shmemKb } } (parts summed when
// a tree holds more than one process of a kind).
export function sampleTree(root, table = processTable()) {
  const parts = {};
  for (const pid of treePids(root, table)) {
    const memory = anonymousPss(pid);
    if (memory === null) continue;
    const part = partOf(table.get(pid).comm, pid === root);
    const into = (parts[part] ??= { ticks: 0, anonKb: 0, shmemKb: 0 });
    into.ticks += table.get(pid).ticks;
    into.anonKb += memory.anon;
    into.shmemKb += memory.shmem;
  }
  return parts;
}
