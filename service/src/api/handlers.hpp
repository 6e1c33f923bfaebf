#pragma once

#include "api/request_context.hpp"
#include "http/http_message.hpp"

// Handlers: read and check the request's input, call one use case, render
// the envelope. A request they cannot read is refused with
// ApiError; the domain refuses with DomainError.
namespace kawira::api {

// Whether this instance and its database answer, for a load balancer's checks.
http::HttpResponse health(RequestContext& context);

// Desktop endpoints: the school's identifier and API token travel in the body.
http::HttpResponse verify_school(RequestContext& context);
http::HttpResponse ping(RequestContext& context);
http::HttpResponse login(RequestContext& context);

// Circulation desk
http::HttpResponse scan_member(RequestContext& context);
http::HttpResponse scan_book(RequestContext& context);
http::HttpResponse create_loan(RequestContext& context);
http::HttpResponse list_loans(RequestContext& context);
http::HttpResponse return_loan(RequestContext& context);
http::HttpResponse renew_loan(RequestContext& context);
http::HttpResponse cancel_loan(RequestContext& context);

// Holds
http::HttpResponse place_hold(RequestContext& context);
http::HttpResponse cancel_hold(RequestContext& context);
http::HttpResponse list_book_holds(RequestContext& context);
http::HttpResponse list_member_holds(RequestContext& context);

// Catalogue
http::HttpResponse list_books(RequestContext& context);
http::HttpResponse list_book_copies(RequestContext& context);
http::HttpResponse add_book_copies(RequestContext& context);
http::HttpResponse change_book_copy_status(RequestContext& context);
http::HttpResponse create_book(RequestContext& context);
http::HttpResponse update_book(RequestContext& context);
http::HttpResponse delete_book(RequestContext& context);
http::HttpResponse export_books(RequestContext& context);
http::HttpResponse import_books(RequestContext& context);
http::HttpResponse generate_ddc_defaults(RequestContext& context);

// Stock-take
http::HttpResponse list_stocktake_scopes(RequestContext& context);
http::HttpResponse list_stocktakes(RequestContext& context);
http::HttpResponse start_stocktake(RequestContext& context);
http::HttpResponse show_stocktake(RequestContext& context);
http::HttpResponse scan_stocktake_copy(RequestContext& context);
http::HttpResponse pause_stocktake(RequestContext& context);
http::HttpResponse resume_stocktake(RequestContext& context);
http::HttpResponse stocktake_report(RequestContext& context);
http::HttpResponse finish_stocktake(RequestContext& context);

// Members, requests, figures and rules
http::HttpResponse list_members(RequestContext& context);
http::HttpResponse list_member_groups(RequestContext& context);
http::HttpResponse list_member_cards(RequestContext& context);
http::HttpResponse pay_member_fines(RequestContext& context);
http::HttpResponse list_requests(RequestContext& context);
http::HttpResponse update_request_status(RequestContext& context);
http::HttpResponse dashboard(RequestContext& context);
http::HttpResponse period_report(RequestContext& context);
http::HttpResponse export_report(RequestContext& context);
http::HttpResponse get_settings(RequestContext& context);
http::HttpResponse put_settings(RequestContext& context);
http::HttpResponse list_closed_days(RequestContext& context);
http::HttpResponse create_closed_days(RequestContext& context);
http::HttpResponse update_closed_days(RequestContext& context);
http::HttpResponse delete_closed_days(RequestContext& context);

}  // namespace kawira::api
