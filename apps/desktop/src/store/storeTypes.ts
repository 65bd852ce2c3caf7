import type { Track } from 'livekit-client';
import type {
  ConversationSummary,
  CosmeticsRecord,
  FriendEntry,
  MessageRecord,
  PresenceStatus,
  RecordId,
  ServerDetail,
  ServerSummary,
  TokenMeta,
  UserRecord,
} from '../api/records';
import type { VoiceStateEvent } from '../gateway/gatewayMessages';
import type { PinDigest } from './appPin';
import type { ChatStyle, ColorblindMode, ThemeId } from './persistedPrefs';

// The store applies "voice.state" gateway payloads as they arrive.
export type { VoiceStateEvent };

export type EntranceSoundId = 'default' | 'aurora' | 'cyber' | 'crystal' | 'none';

export interface RemoteMember {
  identity: string;
  name: string;
  isSpeaking: boolean;
  volumePercent: number;
}

export interface SharedVideo {
  participantIdentity: string;
  participantName: string;
  track: Track;
  isLocal: boolean;
}

/** The voice connection and the user's voice settings. */
export interface VoiceState {
  connected: boolean;
  roomLabel: string;
  channelId: RecordId | null;
  conversationId: RecordId | null;
  muted: boolean;
  deafened: boolean;
  cameraEnabled: boolean;
  streaming: boolean;
  streamResolution: string | null;
  pttEnabled: boolean;
  pttKey: string;
  pttPressed: boolean;
  aiKeyboardFilter: boolean;
  entranceSound: EntranceSoundId | (string & {});
  selectedInputDevice: string;
  selectedOutputDevice: string;
  tokenMeta: TokenMeta | null;
  remoteMembers: RemoteMember[];
  screenShares: SharedVideo[];
  cameras: SharedVideo[];
}

export interface UserCardModal {
  type: 'user-card';
  userId: RecordId;
  username: string;
  displayName: string;
  avatarUrl: string | null;
}

export interface ReportModal {
  type: 'report';
  targetType: string;
  targetId: RecordId;
  label: string;
}

export type ModalId = 'settings' | 'friends' | 'create-server' | 'server-roles' | 'discovery' | (string & {});

/** One dialog at a time: a modal id, a dialog with its own data, or none. */
export type ModalValue = ModalId | UserCardModal | ReportModal | null;

export type ToastKind = 'success' | 'error' | 'info';

export interface Toast {
  kind: ToastKind;
  text: string;
}

/** A message as the service may send it, before the normaliser fills the defaults. */
export type IncomingMessage = Omit<
  MessageRecord,
  'attachments' | 'reactions' | 'is_edited' | 'delivered_count' | 'read_count'
> & {
  attachments?: unknown;
  reactions?: unknown;
  is_edited?: unknown;
  delivered_count?: unknown;
  read_count?: unknown;
};

export interface ClientData {
  user: UserRecord | null;
  theme: ThemeId | (string & {});
  chatStyle: ChatStyle;
  gameMode: boolean;
  streamerMode: boolean;
  dataSaverMode: boolean;
  showStoriesBar: boolean;
  uiZoomPercent: number;
  uiCompact: boolean;
  uiLang: string;
  colorblindMode: ColorblindMode | (string & {});
  /** The stored PIN digest (or a PIN in clear left by an older install until its next unlock). */
  appPinHash: PinDigest | string | null;
  appLocked: boolean;
  minimizeToTray: boolean;
  soundEnabled: boolean;
  rightPanelOpen: boolean;
  activeServerId: RecordId | null;
  activeConversationId: RecordId | null;
  activeChannelName: string | null;
  conversations: ConversationSummary[];
  servers: ServerSummary[];
  activeServerDetail: ServerDetail | null;
  messagesByConv: Record<RecordId, MessageRecord[]>;
  typingByConv: Record<RecordId, RecordId[]>;
  friends: FriendEntry[];
  cosmeticsByUser: Record<RecordId, CosmeticsRecord>;
  wsPingMs: number | null;
  ramMb: number | null;
  osName: string;
  voice: VoiceState;
  modal: ModalValue;
  toast: Toast | null;
}

/** What `patchClientPrefs` takes: the stored preferences and the switches merged beside them. */
export type ClientPrefsPatch = Partial<
  Pick<ClientData, 'uiZoomPercent' | 'uiCompact' | 'uiLang' | 'colorblindMode' | 'appLocked' | 'streamerMode' | 'dataSaverMode'>
> & {
  /** Only a digest made by `digestAppPin` is stored; null or empty removes the PIN. */
  appPinHash?: PinDigest | '' | null;
};

export type TelemetryPatch = Partial<Pick<ClientData, 'ramMb' | 'osName' | 'wsPingMs'>>;

export interface SessionActions {
  setUser(user: UserRecord | null): void;
  resetAll(): void;
}

export interface PrefsActions {
  setTheme(theme: string): void;
  setChatStyle(style: ChatStyle): void;
  setGameMode(on: boolean): void;
  patchClientPrefs(patch: ClientPrefsPatch): void;
  setMinimizeToTray(on: boolean): void;
  setSoundEnabled(on: boolean): void;
  setRightPanelOpen(open: boolean): void;
  /** Stores a new PIN as a digest (or removes it for null or empty text) and leaves the app unlocked. */
  setAppPin(pin: string | null): Promise<void>;
  /** Unlocks when the typed text is the PIN; a PIN left in clear is re-stored as a digest. */
  unlockApp(typed: string): Promise<boolean>;
}

export interface NavigationActions {
  setActiveServer(id: RecordId | null, detail?: ServerDetail): void;
  setActiveConversation(id: RecordId | null, channelName?: string | null): void;
  setConversations(list: ConversationSummary[]): void;
  setServers(list: ServerSummary[]): void;
  setActiveServerDetail(detail: ServerDetail | null): void;
  setFriends(list: FriendEntry[]): void;
  applyPresenceUpdate(userId: RecordId, status: PresenceStatus): void;
  applyVoiceStateEvent(event: VoiceStateEvent): void;
  setModal(modal: ModalValue): void;
  showToast(kind: ToastKind, text: string): void;
  clearToast(): void;
}

export interface MessageActions {
  setMessages(conversationId: RecordId, list: IncomingMessage[]): void;
  appendMessage(conversationId: RecordId, message: IncomingMessage): void;
  updateMessageContent(conversationId: RecordId, messageId: RecordId, content: string): void;
  removeMessage(conversationId: RecordId, messageId: RecordId): void;
  applyReactionEvent(
    conversationId: RecordId,
    messageId: RecordId,
    userId: RecordId,
    emojiKey: string,
    action: 'add' | 'remove' | (string & {}),
  ): void;
  applyReceiptEvent(conversationId: RecordId, messageId: RecordId, state: string): void;
  addTypingUser(conversationId: RecordId, userId: RecordId): void;
  clearTypingUser(conversationId: RecordId, userId: RecordId): void;
}

export interface PeopleActions {
  setCosmeticsDirectory(list: CosmeticsRecord[]): void;
  upsertUserCosmetics(record: CosmeticsRecord): void;
  setTelemetry(patch: TelemetryPatch): void;
  patchVoice(patch: Partial<VoiceState>): void;
}

export type ClientActions = SessionActions & PrefsActions & NavigationActions & MessageActions & PeopleActions;

export type ClientState = ClientData & ClientActions;

/** What the store needs from the page; tests hand in their own. */
export interface StoreEnvironment {
  storage(): Storage | null;
  clearMediaCache(): void;
  setSoundsEnabled(on: boolean): void;
}
