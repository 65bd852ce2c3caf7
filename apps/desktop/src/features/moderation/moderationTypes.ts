// What the moderation console reads from the service.

import type { RecordId } from '../../api/records';
import type { MarketItem } from '../market';

export interface AdminOverview {
  total_users: number;
  verified_users: number;
  online_users: number;
  active_voice_users: number;
  total_servers: number;
  total_channels: number;
  total_messages: number;
  open_reports: number;
  suspended_users: number;
  banned_users: number;
  smtp_configured: boolean;
  db_engine: string;
}

export interface MarketSummary {
  paid_orders_count: number;
  items: MarketItem[];
}

export interface AdminServerRow {
  id: RecordId;
  name: string;
  owner_username: string;
  member_count: number;
  channel_count: number;
  roles: Array<{ id: RecordId; name: string }>;
}

export interface AdminServerMember {
  user_id: RecordId;
  username: string;
  display_name: string;
  role_ids: RecordId[];
}

export interface BanAppealRecord {
  id: RecordId;
  /** "server" for a banned server's appeal; anything else is a user account's. */
  appeal_kind: string;
  applicant_username: string;
  applicant_email: string;
  /** "pending", "approved", anything else reads as rejected. */
  status: string;
  ban_reason: string;
  offending_messages?: Array<{ category: string; message: string }> | null;
  appeal_message: string;
}

export interface ModerationReport {
  id: RecordId;
  target_type: string;
  reason_code: string;
  /** On the moderator route the loader puts the reporter's id here. */
  reporter_username?: string | null;
  description?: string | null;
  /** Never present on the moderator route. */
  reported_content_preview?: string | null;
}

/** A report as the moderator route answers it: the reporter by id only. */
export interface ModeratorReportRow extends Omit<ModerationReport, 'reporter_username' | 'reported_content_preview'> {
  reporter_id: RecordId;
}

export interface AuditLogEntry {
  id: RecordId | number;
  event_type: string;
  metadata: string;
  entry_hash: string;
}
