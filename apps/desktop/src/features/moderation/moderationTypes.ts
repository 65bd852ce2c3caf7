// What the moderation console reads from the service.

// Decoded where they enter; the decoders own the shapes.
export type {
  AdminOverview,
  AdminServerMember,
  AdminServerRow,
  AuditLogEntry,
  BanAppealRecord,
  MarketSummary,
  ModerationReport,
  ModeratorReportRow,
} from '../../api/endpoints';

