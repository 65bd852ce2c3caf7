// What a screen reader is handed: the engine's own accessibility tree, read through the DevTools
// Protocol, so that a journey asserts the name, role and states the engine computed (Chromium's and
// the desktop host's older one alike), not the attributes the page wrote.

export type ProtocolSend = (method: string, params?: Record<string, unknown>) => Promise<unknown>;

export interface ReadNode {
  role: string;
  name: string;
  /** What is read after the name and role, such as a count beside a button. */
  description: string;
  /** The node's states and properties by name (invalid, pressed, focused, live ...). */
  props: Record<string, unknown>;
}

interface AxValue {
  value?: unknown;
}
interface AxNode {
  ignored: boolean;
  role?: AxValue;
  name?: AxValue;
  description?: AxValue;
  properties?: { name: string; value: AxValue }[];
}

/** The first element matching the selector as the engine reads it, or null when nothing matches. */
export async function readNode(send: ProtocolSend, selector: string): Promise<ReadNode | null> {
  const { root } = (await send('DOM.getDocument', { depth: 0 })) as { root: { nodeId: number } };
  const { nodeId } = (await send('DOM.querySelector', { nodeId: root.nodeId, selector })) as { nodeId: number };
  if (!nodeId) return null;
  const { nodes } = (await send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false })) as { nodes: AxNode[] };
  const node = nodes[0];
  if (!node || node.ignored) return null;
  return {
    role: String(node.role?.value ?? ''),
    name: String(node.name?.value ?? ''),
    description: String(node.description?.value ?? ''),
    props: Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value])),
  };
}

/** A protocol sender for a Playwright page. */
export async function pageProtocol(page: import('playwright-core').Page): Promise<ProtocolSend> {
  const session = await page.context().newCDPSession(page);
  return (method, params) => session.send(method as never, params as never);
}
