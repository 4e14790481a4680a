#pragma once
// The score-server requests: log-in, table download and score submission,
// and the refresh that ties them together. Identity travels only inside
// scrambled parameters. Every request blocks the frame it runs in, for at
// most the HTTP client's time limit.
#include <string>
#include <vector>

struct Scores;

// The score server, "host" or "host:port" (port 80 when absent); the build
// sets it.
extern std::string ServerHost;
// Set by the first successful log-in and kept for the rest of the run.
extern int LoggedIn;
// Result of the last log-in attempt.
extern int LoginFailed;
// 1 when the last log-in attempt got no answer at all: the server could
// not be reached, did not answer in time, or was too busy to. The page
// then says so rather than blaming the password.
extern int LoginUnanswered;
// The online refresh, one of RefreshStages.
extern int RefreshStage;
enum RefreshStages {
  RefreshIdle = 0,
  RefreshEmptying = 1,  // the current online table is to be emptied
  RefreshFetching = 2,  // the table is to be fetched and the local best offered
  RefreshDone = 3,      // waiting for the mouse button's release
};
// Submissions made during the current refresh (at most 1).
extern int SubmitCount;
// The message of the day of the last successful log-in, slots 1..19.
extern std::string MotdLines[20];
extern int MotdCount;

// Replaces every character of the account that the server's scripts could
// take for syntax by "_", in UserName and UserPassword. The title screen
// does it at the start of every frame, before any request is built.
void SanitiseAccount();

// What one request came back with: the body of the server's reply, empty
// when the server could not be reached or did not answer, and whether it
// came back empty only after waiting out a time limit (the server accepts
// connections, or lets them hang, but does not answer).
struct ServerReply {
  std::string body;
  bool timedOut = false;
};

// The three requests. LogIn and SubmitScore send nothing and answer
// "WRONG PASSWORD" while the user name or password is shorter than 4
// characters. None of them changes the account or plays a sound.
ServerReply LogIn(const std::string& input);
ServerReply SubmitScore(const std::string& input);
ServerReply FetchTable(const std::string& tableId);

// The body of a whole response: the text between its first empty line
// (the end of the header) and the next one.
std::string ResponseBody(const std::string& response);

// The current table as the server names it: mode + level x 100 + flags x
// 1000, in decimal.
std::string TableId();

// A record's submission: its RecordLine, "|" BestsMarker "|", and its 30
// Best values joined by "|".
std::string SubmissionLine(const Scores& record);

// A log-in reply as read: whether it welcomes the player, and then the
// message of the day, at most 19 lines, trimmed.
struct LoginReply {
  bool welcome = false;
  std::vector<std::string> motd;
};
LoginReply ReadLoginReply(const std::string& reply);

// The entries of a table reply as online records (GameMode the complement
// of the table's mode), at most 30; none when the reply is the server's
// page for a missing table or holds no entries.
std::vector<Scores> ReadTableReply(const std::string& table);
// True when a table reply is the server's page for a missing table.
bool IsMissingTable(const std::string& table);

// One log-in attempt with the account as typed; sets LoginFailed, and on
// success LoggedIn, the message of the day (MotdLines from slot 1) and
// RefreshStage RefreshEmptying.
void LogInExchange();
// Offers a record to the server; the reply is only traced.
void SubmitRecord(const Scores& record);
// RefreshEmptying: the current table's online records are dropped; the
// refresh moves on to RefreshFetching.
void EmptyOnlineTable();
// RefreshFetching: fetch the current table, merge it and submit the local
// best when it is due; the refresh moves on to RefreshDone.
void FetchTableAndSubmitBest();

// Start-up values of everything above.
void ResetOnlineState();
