// The page's JS heap as DevTools sees it: the live size after a full collection, and a snapshot
// summed up by constructor, so two moments of one page can be compared class by class.

/** Bytes of JS heap in use after a full garbage collection: what the page really holds. */
export async function liveHeapBytes(page) {
  await page.send('HeapProfiler.collectGarbage');
  return (await page.send('Runtime.getHeapUsage')).usedSize;
}

/** The document's counters: documents, DOM nodes and JS event listeners. */
export async function domCounters(page) {
  try {
    return await page.send('Memory.getDOMCounters');
  } catch {
    return { documents: NaN, nodes: NaN, jsEventListeners: NaN };
  }
}

/**
 * Takes a heap snapshot and sums it per constructor: Map of "type name" to { count, bytes } (self
 * sizes). Strings, code and the engine's hidden objects are summed per type only.
 */
export async function heapSummary(page) {
  const chunks = [];
  const stop = page.on('HeapProfiler.addHeapSnapshotChunk', ({ chunk }) => chunks.push(chunk));
  try {
    await page.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false });
  } finally {
    stop();
  }
  const { snapshot, nodes, strings } = JSON.parse(chunks.join(''));
  const fields = snapshot.meta.node_fields;
  const types = snapshot.meta.node_types[fields.indexOf('type')];
  const [typeAt, nameAt, sizeAt] = ['type', 'name', 'self_size'].map((f) => fields.indexOf(f));
  const named = new Set(['object', 'closure', 'regexp', 'native']);
  const summary = new Map();
  for (let i = 0; i < nodes.length; i += fields.length) {
    const type = types[nodes[i + typeAt]];
    const key = named.has(type) ? `${type} ${strings[nodes[i + nameAt]]}` : type;
    const entry = summary.get(key) ?? { count: 0, bytes: 0 };
    entry.count += 1;
    entry.bytes += nodes[i + sizeAt];
    summary.set(key, entry);
  }
  return summary;
}

/** The classes that grew most between two summaries, by count: [{ key, count, countDelta, bytesDelta }]. */
export function heapGrowth(before, after, top = 12) {
  const keys = new Set([...before.keys(), ...after.keys()]);
  return [...keys]
    .map((key) => {
      const a = before.get(key) ?? { count: 0, bytes: 0 };
      const b = after.get(key) ?? { count: 0, bytes: 0 };
      return { key, count: b.count, countDelta: b.count - a.count, bytesDelta: b.bytes - a.bytes };
    })
    .filter((row) => row.countDelta > 0 || row.bytesDelta > 0)
    .sort((x, y) => y.bytesDelta - x.bytesDelta || y.countDelta - x.countDelta)
    .slice(0, top);
}
