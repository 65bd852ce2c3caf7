// Account and service-wide gateway events; nothing here is imported by other areas.
export {};
